// pennypen-glyphs: the stroke font's proof sheet, for reviewing letterforms and stroke order.
//
//   pennypen-glyphs OUT.png [--font FILE] [--only CHARS] [--cell PIXELS]
//
// Exit 0: written and the font passed its check; 1: the font could not be read, failed its check
// (the sheet is still written, to help fix it) or the picture could not be written; 2: bad arguments.

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/glyph_proof/proof_sheet.h"
#include "tracing/glyphs/stroke_font.h"
#include "tracing/glyphs/stroke_font_check.h"

namespace {

constexpr const char* kUsage = "usage: pennypen-glyphs OUT.png [--font FILE] [--only CHARS] [--cell PIXELS]";

// An empty out means no positional argument has been met yet, which is how the parser tells a
// second output file from the first. An empty only stands for the whole font.
struct Arguments {
  std::string out;
  std::string font = penny::DefaultStrokeFontPath();
  std::string only;
  int cell = 180;
};

// Expects problem to be empty on entry, because the final return reads success from it. On failure
// args may already hold some of the values given, so the caller must not use it.
bool ParseArguments(int argc, char** argv, Arguments& args, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--font" || arg == "--only" || arg == "--cell") {
      if (!hasValue) {
        problem = std::string(arg) + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like, so "--only --cell" asks for the
      // characters of "--cell".
      const std::string value = argv[++i];
      if (arg == "--font") {
        args.font = value;
      } else if (arg == "--only") {
        args.only = value;
      } else {
        // The number must use up the whole value: "180" passes, while "180px" stops early and ""
        // or an overflowing number sets error. The range is tested on the parsed value, so 59 and
        // 2001 are refused too.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), args.cell);
        if (error != std::errc() || end != value.data() + value.size() || args.cell < 60 ||
            args.cell > 2000) {
          problem = "--cell takes a whole number of pixels from 60 to 2000";
          return false;
        }
      }
    } else if (arg.starts_with("-")) {
      problem = "unknown option " + std::string(arg);
      return false;
    } else if (args.out.empty()) {
      args.out = arg;
    } else {
      problem = "one output file only";
      return false;
    }
  }
  if (args.out.empty()) problem = "no output file given";
  return problem.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  std::string problem;
  if (!ParseArguments(argc, argv, args, problem)) {
    std::cerr << "pennypen-glyphs: " << problem << "; " << kUsage << '\n';
    return 2;
  }

  const penny::StrokeFontLoad load = penny::LoadStrokeFont(args.font);
  if (!load) {
    std::cerr << "pennypen-glyphs: " << load.error << '\n';
    return 1;
  }
  const penny::StrokeFont& font = load.font;

  penny::proof::ProofLayout layout;
  layout.cellWidth = args.cell;
  if (args.only.empty()) {
    for (const penny::Glyph& glyph : font.glyphs) layout.glyphs += glyph.character;
    layout.specimens = {"Penny", "Pen",  "apple", "jumpy", "quick", "fox",       "WAVE",
                        "Zebra", "hill", "Gym",   "dog",   "SKY",   "1234567890"};
  } else {
    // DrawProofSheet silently skips characters the font lacks, so a mistyped one has to be caught
    // here, before anything is drawn or written.
    for (char c : args.only)
      if (font.Find(c) == nullptr) {
        std::cerr << "pennypen-glyphs: " << args.font << " has no glyph \"" << c << "\"; " << kUsage << '\n';
        return 2;
      }
    layout.glyphs = args.only;
  }

  // Problems are printed now but decide the exit status only after the sheet is saved; returning
  // here would lose the picture.
  const std::vector<penny::FontProblem> problems = penny::CheckStrokeFont(font);
  for (const penny::FontProblem& p : problems)
    std::cerr << "pennypen-glyphs: " << args.font << ": " << p.text << '\n';

  const std::string written = penny::proof::DrawProofSheet(font, layout).SavePng(args.out);
  if (!written.empty()) {
    std::cerr << "pennypen-glyphs: " << args.out << ": " << written << '\n';
    return 1;
  }
  return problems.empty() ? 0 : 1;
}
