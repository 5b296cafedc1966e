import json
import os
import stat
import subprocess
import sys
import tempfile
import textwrap
import unittest

import tool_paths

INSTALL = os.path.join(tool_paths.PICTURE_TOOLS, "install_pictures.py")
SVG = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36"><circle r="9"/></svg>'

# Stands in for npm: "installs" a package of the version VERSION holding two pictures, or fails.
FAKE_NPM = textwrap.dedent("""\
    #!{python}
    import json, os, sys
    args = sys.argv[1:]
    with open({calls!r}, "a") as f:
        f.write(" ".join(args) + "\\n")
    if {version!r} is None:
        print("npm ERR! network request failed", file=sys.stderr)
        sys.exit(1)
    package = os.path.join(args[args.index("--prefix") + 1], "node_modules", "@twemoji", "svg")
    os.makedirs(package, exist_ok=True)
    with open(os.path.join(package, "package.json"), "w") as f:
        json.dump({{"name": "@twemoji/svg", "version": {version!r}}}, f)
    for picture in ("1f34e", "1f431"):
        with open(os.path.join(package, picture + ".svg"), "w") as f:
            f.write({svg!r})
    with open(os.path.join(package, "2b50.svg"), "w") as f:
        f.write("")
""")


class InstallPicturesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.calls = os.path.join(self.dir.name, "npm_calls.txt")
        self.npm_dir = os.path.join(self.dir.name, "npm")
        self.out = os.path.join(self.dir.name, "pictures")

    def install(self, pictures, npm_version="15.0.0"):
        npm = os.path.join(self.dir.name, "npm_tool")
        with open(npm, "w") as f:
            f.write(FAKE_NPM.format(python=sys.executable, calls=self.calls, version=npm_version, svg=SVG))
        os.chmod(npm, os.stat(npm).st_mode | stat.S_IXUSR)
        listing = os.path.join(self.dir.name, "pictures.tsv")
        with open(listing, "w") as f:
            f.writelines(f"{picture}\t{where}\n" for picture, where in pictures)
        return subprocess.run([sys.executable, INSTALL, "--list", listing, "--out-dir", self.out,
                               "--npm", npm, "--npm-dir", self.npm_dir, "--version", "15.0.0"],
                              capture_output=True, text=True)

    def npm_calls(self):
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as f:
            return f.read().splitlines()

    def test_installs_the_pinned_package_once_and_copies_the_pictures(self):
        wanted = [("1f34e", "alphabet.json: a"), ("1f431", "words.json: cat")]
        done = self.install(wanted)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(sorted(os.listdir(self.out)), ["1f34e.svg", "1f431.svg", "manifest.json"])
        with open(os.path.join(self.out, "1f431.svg")) as f:
            self.assertEqual(f.read(), SVG)
        # Sharper than the engine's default, so that counting pictures stay crisp on big screens.
        with open(os.path.join(self.out, "manifest.json")) as f:
            self.assertEqual(json.load(f), {"1f34e.svg": {"rasterScale": 1}, "1f431.svg": {"rasterScale": 1}})
        self.assertEqual(len(self.npm_calls()), 1)
        self.assertIn("@twemoji/svg@15.0.0", self.npm_calls()[0])
        done = self.install(wanted)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(len(self.npm_calls()), 1)  # already there: no second install

    def test_missing_or_broken_pictures_fail_naming_each_of_them(self):
        done = self.install([("1f34e", "alphabet.json: a"), ("1fffe", "words.json: cat"),
                             ("2b50", "words.json: star"), ("1f99a", "words.json: owl")])
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.splitlines(), [
            "error: picture 1fffe (words.json: cat) is not in @twemoji/svg 15.0.0",
            f"error: picture 2b50 (words.json: star): {self.npm_dir}/node_modules/@twemoji/svg/2b50.svg "
            "is not an SVG",
            "error: picture 1f99a (words.json: owl) is not in @twemoji/svg 15.0.0",
        ])

    def test_npm_trouble_is_reported_as_such(self):
        cases = {
            "npm fails": (None, "npm install @twemoji/svg@15.0.0 failed (is the npm registry reachable?): "
                                "npm ERR! network request failed"),
            "npm brings another version": ("14.1.0",
                                           "npm installed @twemoji/svg 14.1.0, not the pinned 15.0.0"),
        }
        for name, (version, reason) in cases.items():
            with self.subTest(name):
                done = self.install([("1f34e", "alphabet.json: a")], npm_version=version)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.strip(), f"error: {reason}")
                self.assertFalse(os.path.exists(os.path.join(self.out, "1f34e.svg")))


if __name__ == "__main__":
    unittest.main()
