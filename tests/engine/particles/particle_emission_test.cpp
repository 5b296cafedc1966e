/*
 * Runs particle systems headlessly and checks how many particles they hold and which play state
 * they report. Tests set a system up detached, attach it, advance whole frames and then read the
 * counts. StillAndLongLived is the usual base: nothing moves or dies within a test, so the count
 * equals what was emitted. Looped cases destroy their object before the next one starts, because a
 * live system would go on being stepped by the shared runner.
 */
#include <gtest/gtest.h>

#include "tests/engine/particles/particle_fixture.h"

namespace engine::testing {
namespace {

class ParticleEmissionTest : public ParticleTest {};

TEST_F(ParticleEmissionTest, RateEmitsWholeParticlesAndCarriesFractionsOver) {
  // Worked through for 45/s: the first frame owes 1.5, emits 1 and carries 0.5; the second owes 2
  // and emits both, making 3. A negative rate must behave like zero and build up no debt.
  struct Case {
    float rate;
    int frames;
    int expected;
    float step = HeadlessRunner::kStep;
  };
  // At 1/30 s a frame: 15/s owes half a particle a frame, 45/s one and a half. A float 0.03 is
  // a hair under 0.03, and 100/s over it still makes 3.
  const Case cases[] = {{10, 30, 10}, {15, 1, 0},  {15, 2, 1},         {15, 3, 1},
                        {45, 1, 1},   {45, 2, 3},  {45, 10, 15},       {7.5f, 60, 15},
                        {0, 30, 0},   {-5, 30, 0}, {100, 1, 3, 0.03f}, {100, 10, 30, 0.03f}};
  for (const Case& c : cases) {
    ParticleSystem* s = Make([&](ParticleSystem& p) {
      StillAndLongLived(p);
      p.rateOverTime = c.rate;
    });
    // Calls the runtime directly because the step differs between cases; Frames takes just a
    // count.
    for (int i = 0; i < c.frames; ++i) runner.runtime().Frame(c.step);
    EXPECT_EQ(s->particleCount(), c.expected)
        << "rate " << c.rate << " over " << c.frames << " frames of " << c.step << " s";
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

TEST_F(ParticleEmissionTest, BurstsFireOncePerCycle) {
  // The frame counts sit a few frames to either side of a burst time, so rounding at the exact
  // boundary cannot decide a case. 33 frames are 1.1 s: 35 from the first cycle plus the second
  // cycle's 30 make 65. 93 frames are 3.1 s: three full cycles give 105, and the fourth cycle's
  // first burst makes 135. Without looping the total stays at 35.
  struct Case {
    bool looping;
    int frames;
    int expected;
  };
  // Bursts of 30 at 0 s and 5 at 0.5 s in a 1 s cycle.
  const Case cases[] = {{true, 1, 30},  {true, 12, 30}, {true, 17, 35},  {true, 28, 35},
                        {true, 33, 65}, {true, 47, 70}, {true, 93, 135}, {false, 93, 35}};
  for (const Case& c : cases) {
    ParticleSystem* s = Make([&](ParticleSystem& p) {
      StillAndLongLived(p);
      p.duration = 1.0f;
      p.looping = c.looping;
      p.bursts = {{0.0f, 30}, {0.5f, 5}};
    });
    Frames(c.frames);
    EXPECT_EQ(s->particleCount(), c.expected)
        << (c.looping ? "looping" : "once") << ", " << c.frames << " frames";
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

// A cycle of no length could never use up the frame's time, so a loop over cycles would not end.
// The system has to treat the duration as a small positive one.
TEST_F(ParticleEmissionTest, AZeroDurationRunsShortCyclesInsteadOfSpinning) {
  for (const bool looping : {true, false}) {
    ParticleSystem* s = Make([&](ParticleSystem& p) {
      StillAndLongLived(p);
      p.duration = 0.0f;
      p.looping = looping;
      p.bursts = {{0.0f, 1}};
    });
    Frames(3);  // 0.1 s
    if (looping) {
      // Cycles of a hundredth of a second, each with its burst.
      EXPECT_GE(s->particleCount(), 10);
      // 0.1 s holds ten cycles of 0.01 s. The eleventh burst falls right on the end of that time,
      // so rounding may let it in or leave it out.
      EXPECT_LE(s->particleCount(), 11);
      EXPECT_TRUE(s->isEmitting());
    } else {
      // Without looping the short cycle runs once: one burst, and emission has ended well before
      // the third frame.
      EXPECT_EQ(s->particleCount(), 1);
      EXPECT_FALSE(s->isEmitting());
    }
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

// Burst times and the rate count from the end of the delay, not from Play. The burst at 0 s
// therefore arrives at 0.5 s.
TEST_F(ParticleEmissionTest, StartDelayHoldsEmissionBack) {
  ParticleSystem* s = Make([](ParticleSystem& p) {
    StillAndLongLived(p);
    p.startDelay = 0.5f;
    p.rateOverTime = 30.0f;
    p.bursts = {{0.0f, 4}};
  });
  // 0.4 s, still inside the delay. The system already reports that it is playing and emitting, so
  // neither flag tells whether particles have appeared.
  Frames(12);
  EXPECT_EQ(s->particleCount(), 0);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(s->isEmitting());
  Frames(18);  // 1 s in all: half a second of emission after the burst
  EXPECT_EQ(s->particleCount(), 4 + 15);
}

// Emission and playing end separately: emission at the duration, playing once no particle is left.
// The lifetime of 0.4 s is long enough to leave a gap between the two that the frames below can
// land in.
TEST_F(ParticleEmissionTest, NonLoopingSystemStopsEmittingThenStopsWhenTheLastParticleDies) {
  ParticleSystem* s = Make([](ParticleSystem& p) {
    StillAndLongLived(p);
    p.duration = 0.5f;
    p.looping = false;
    p.rateOverTime = 20.0f;
    p.startLifetime = 0.4f;
  });
  Frames(10);
  EXPECT_TRUE(s->isEmitting());
  Frames(7);  // 0.57 s: past the duration, the youngest still alive
  EXPECT_FALSE(s->isEmitting());
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(s->isStopped());
  EXPECT_GT(s->particleCount(), 0);
  // The last particle is born by 0.5 s and so is dead by 0.9 s.
  Frames(12);  // 0.97 s: every particle is past its 0.4 s
  EXPECT_EQ(s->particleCount(), 0);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isStopped());

  // It emitted exactly one duration's worth.
  ParticleSystem* counted = Make([](ParticleSystem& p) {
    StillAndLongLived(p);
    p.duration = 0.5f;
    p.looping = false;
    p.rateOverTime = 20.0f;
  });
  Frames(60);
  EXPECT_EQ(counted->particleCount(), 10);
  EXPECT_TRUE(counted->isPlaying());
}

TEST_F(ParticleEmissionTest, StopLetsParticlesFinishAndStopWithClearRemovesThemAtOnce) {
  for (const bool clear : {false, true}) {
    ParticleSystem* s = Make([](ParticleSystem& p) {
      p.rateOverTime = 30.0f;
      p.startLifetime = 1.0f;
      p.startSpeed = 1.0f;
    });
    // Half a second at 30/s gives about 15 particles, the oldest half way through its 1 s life.
    Frames(15);
    const int before = s->particleCount();
    ASSERT_GT(before, 10);
    const std::vector<Particle> atStop = Particles(*s);

    // The first argument includes child systems, the second removes the living particles.
    s->Stop(true, clear);
    EXPECT_FALSE(s->isEmitting());
    if (clear) {
      EXPECT_EQ(s->particleCount(), 0);
      EXPECT_TRUE(s->isStopped());
      EXPECT_FALSE(s->isPlaying());
      runner.runtime().DestroyImmediate(s->gameObject());
      continue;
    }
    EXPECT_EQ(s->particleCount(), before);
    EXPECT_TRUE(s->isPlaying());

    // The oldest particle is now at most about 0.83 s old, so none has died. The sizes must match,
    // and the same index still means the same particle in both snapshots.
    Frames(10);
    // None new, and the old ones still move and age.
    const std::vector<Particle> later = Particles(*s);
    ASSERT_EQ(later.size(), atStop.size());
    EXPECT_NE(later[0].position, atStop[0].position);
    EXPECT_LT(later.back().remainingLifetime, atStop.back().remainingLifetime);

    Frames(25);  // past the youngest's lifetime
    EXPECT_EQ(s->particleCount(), 0);
    EXPECT_TRUE(s->isStopped());
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

TEST_F(ParticleEmissionTest, PauseResumesWhereItWasWhileStopAndPlayStartsAnewCycle) {
  // Frames run twice before the interruption, five times during it and twice after Play. Paused,
  // four frames of rate count: 1.33 owed gives 1, plus the burst of 3. Uninterrupted, nine frames
  // give 3 plus 3. After a plain stop the 3 old particles stay and a new cycle bursts 3 more.
  // After a clear just the new burst is left; had the old two thirds been kept, a fourth particle
  // would appear.
  struct Case {
    const char* name;
    std::function<void(ParticleSystem&)> interrupt;
    int expected;  // particles once played again
  };
  const Case cases[] = {
      {"pause", [](ParticleSystem& s) { s.Pause(); }, 4},
      {"play again", [](ParticleSystem&) {}, 6},  // nine frames of rate, no second burst
      {"stop", [](ParticleSystem& s) { s.Stop(); }, 6},
      {"stop and clear", [](ParticleSystem& s) { s.Stop(true, true); }, 3},
  };
  // A burst of 3 at the start, and a third of a particle a frame: after two frames the rate owes
  // two thirds, which a resumed cycle keeps and a new one forgets.
  for (const Case& c : cases) {
    ParticleSystem* s = Make([](ParticleSystem& p) {
      StillAndLongLived(p);
      p.startSpeed = 1.0f;
      p.rateOverTime = 10.0f;
      p.bursts = {{0.0f, 3}};
    });
    Frames(2);
    ASSERT_EQ(s->particleCount(), 3);
    c.interrupt(*s);
    const std::vector<Particle> held = Particles(*s);
    // In the "play again" case these frames emit as usual, which shows that Play on a playing
    // system neither restarts the cycle nor drops the fraction.
    Frames(5);
    // True for the pause case alone. The start speed of 1 is there so that a particle which kept
    // moving would show.
    if (s->isPaused()) {
      EXPECT_FALSE(s->isPlaying()) << c.name;
      EXPECT_EQ(Particles(*s)[0].position, held[0].position) << c.name << ": a paused particle moved";
    }
    s->Play();
    Frames(2);
    EXPECT_EQ(s->particleCount(), c.expected) << c.name;
    EXPECT_TRUE(s->isPlaying()) << c.name;
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

TEST_F(ParticleEmissionTest, WithChildrenReachesTheSystemsBelowAndNothingElse) {
  struct Case {
    const char* name;
    std::function<void(ParticleSystem&, bool)> act;
    bool withChildren;
    bool expectRootPlaying, expectChildPlaying;
  };
  // Everything plays before the action (the inactive grandchild through its root's Play), except
  // for Play, which starts from stopped.
  const Case cases[] = {
      {"Play", [](ParticleSystem& s, bool w) { s.Play(w); }, true, true, true},
      {"Play", [](ParticleSystem& s, bool w) { s.Play(w); }, false, true, false},
      {"Stop", [](ParticleSystem& s, bool w) { s.Stop(w, true); }, true, false, false},
      {"Stop", [](ParticleSystem& s, bool w) { s.Stop(w, true); }, false, false, true},
      {"Pause", [](ParticleSystem& s, bool w) { s.Pause(w); }, true, false, false},
      {"Pause", [](ParticleSystem& s, bool w) { s.Pause(w); }, false, false, true},
  };
  for (const Case& c : cases) {
    const bool fromStopped = std::string(c.name) == "Play";
    // playOnAwake is off so that attaching the root starts nothing; what plays afterwards comes
    // from the explicit calls below.
    auto setup = [&](ParticleSystem& p) {
      StillAndLongLived(p);
      p.bursts = {{0.0f, 2}};
      p.playOnAwake = false;
    };
    GameObject* root = Detached("Root", setup);
    GameObject* child = Detached("Child", setup, root);
    // The search for systems must go on through an object that has none, or the grandchild would
    // be missed.
    GameObject* between = Detached("Between", nullptr, root);  // no system of its own
    GameObject* grandchild = Detached("Grandchild", setup, between);
    grandchild->SetActive(false);  // inactive ones are reached too
    runner.runtime().AttachRoot(root);
    ParticleSystem* systems[] = {root->GetComponent<ParticleSystem>(), child->GetComponent<ParticleSystem>(),
                                 grandchild->GetComponent<ParticleSystem>()};
    // Brings the whole family to playing first, since Stop and Pause would have nothing to change
    // on stopped systems.
    if (!fromStopped) systems[0]->Play(true);
    Frames(1);

    c.act(*systems[0], c.withChildren);
    const std::string label = std::string(c.name) + (c.withChildren ? " with children" : " alone");
    EXPECT_EQ(systems[0]->isPlaying(), c.expectRootPlaying) << label;
    EXPECT_EQ(systems[1]->isPlaying(), c.expectChildPlaying) << label;
    // The grandchild shares the child's expectation: neither its depth nor being inactive makes a
    // difference.
    EXPECT_EQ(systems[2]->isPlaying(), c.expectChildPlaying) << label;
    runner.runtime().DestroyImmediate(root);
  }
}

// Both systems hold about 10 particles when Clear is called, so an empty child can only come from
// the call reaching it. Unlike Stop with clear, this leaves emission running.
TEST_F(ParticleEmissionTest, ClearWithChildrenEmptiesTheFamilyButKeepsItPlaying) {
  for (const bool withChildren : {false, true}) {
    auto setup = [](ParticleSystem& p) {
      StillAndLongLived(p);
      p.rateOverTime = 30.0f;
    };
    GameObject* root = Detached("Root", setup);
    GameObject* child = Detached("Child", setup, root);
    runner.runtime().AttachRoot(root);
    Frames(10);
    root->GetComponent<ParticleSystem>()->Clear(withChildren);
    EXPECT_EQ(root->GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(child->GetComponent<ParticleSystem>()->particleCount() == 0, withChildren);
    EXPECT_TRUE(root->GetComponent<ParticleSystem>()->isEmitting());
    runner.runtime().DestroyImmediate(root);
  }
}

// Covers three ways of being enabled again: a system that was playing carries on, a stopped one
// with playOnAwake starts a new cycle, and a stopped one without it stays stopped.
TEST_F(ParticleEmissionTest, DeactivationFreezesStateAndEnablingPlaysAStoppedSystemOnAwake) {
  ParticleSystem* s = Make([](ParticleSystem& p) {
    StillAndLongLived(p);
    p.startLifetime = 2.0f;
    p.bursts = {{0.0f, 3}};
  });
  Frames(3);
  const std::vector<Particle> before = Particles(*s);
  s->gameObject()->SetActive(false);
  Frames(90);  // longer than the particles live
  s->gameObject()->SetActive(true);
  // Same particles, same age: nothing ran while inactive, and the cycle did not restart.
  const std::vector<Particle> after = Particles(*s);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0].remainingLifetime, before[0].remainingLifetime);
  // A restarted cycle would have burst again by now and made 6.
  Frames(2);
  EXPECT_EQ(s->particleCount(), 3);

  s->Stop(true, true);
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isEmitting());
  // The clear left nothing behind, so these 3 come from the new cycle's burst.
  Frames(1);
  EXPECT_EQ(s->particleCount(), 3);

  s->playOnAwake = false;
  s->Stop(true, true);
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isStopped());
}

// Bursts, rate, Emit and SetParticles must all respect maxParticles, and a negative maximum counts
// as zero.
TEST_F(ParticleEmissionTest, MaxParticlesCapsEveryWayIn) {
  struct Case {
    int maxParticles;
    int expected;
  };
  const Case cases[] = {{7, 7}, {0, 0}, {-3, 0}, {1000, 20}};
  for (const Case& c : cases) {
    ParticleSystem* s = Make([&](ParticleSystem& p) {
      StillAndLongLived(p);
      p.maxParticles = c.maxParticles;
      p.bursts = {{0.0f, 20}};
    });
    Frames(1);
    EXPECT_EQ(s->particleCount(), c.expected) << "burst, max " << c.maxParticles;
    // One frame at 300/s owes 10, and Emit adds 5, hence the 15 below. With a maximum of 1000 the
    // count goes from 20 to 35; with 7 it stays at 7.
    s->rateOverTime = 300.0f;
    s->Emit(5);
    Frames(1);
    EXPECT_EQ(s->particleCount(), std::min(c.expected + 15, std::max(c.maxParticles, 0))) << "rate and Emit";
    // More than the largest maximum in the table, so SetParticles has to cut the list in each
    // case.
    const std::vector<Particle> many(1200);
    s->SetParticles(many, 1200);
    EXPECT_EQ(s->particleCount(), std::max(c.maxParticles, 0)) << "SetParticles";
    runner.runtime().DestroyImmediate(s->gameObject());
  }
}

// Each setter must also switch off the range or second colour set beforehand; otherwise new
// particles would still draw from it and fail isNew. The values are chosen so that no old particle
// can pass: speeds of 5 to 6 against 3, lifetimes of 50 to 60 against 2.5.
TEST_F(ParticleEmissionTest, RunTimeSettersReachNewParticlesOnly) {
  struct Case {
    const char* name;
    Configure before;  // a range or second colour that the setter must override
    Configure set;
    std::function<bool(const Particle&)> isNew;
  };
  const glm::vec4 red(1, 0, 0, 1);
  const Case cases[] = {
      {"colour",
       [](ParticleSystem& s) {
         s.startColor2.Set({0, 0, 1, 1});
       },
       [&](ParticleSystem& s) { s.SetStartColor(red); },
       [&](const Particle& p) { return p.startColor == red; }},
      {"lifetime",
       [](ParticleSystem& s) {
         s.startLifetimeRange.Set({50, 60});
       },
       [](ParticleSystem& s) { s.SetStartLifetime(2.5f); },
       [](const Particle& p) { return p.startLifetime == 2.5f; }},
      {"speed",
       [](ParticleSystem& s) {
         s.startSpeedRange.Set({5, 6});
       },
       [](ParticleSystem& s) { s.SetStartSpeed(3.0f); },
       [](const Particle& p) { return std::abs(glm::length(p.velocity) - 3.0f) < 1e-4f; }},
  };
  for (const Case& c : cases) {
    ParticleSystem* s = Make([&](ParticleSystem& p) {
      StillAndLongLived(p);
      p.startSpeed = 1.0f;
      p.rateOverTime = 30.0f;
      c.before(p);
    });
    Frames(10);
    const int old = s->particleCount();
    c.set(*s);
    Frames(10);
    const std::vector<Particle> all = Particles(*s);
    // Without new particles the loop below would prove nothing about the setter.
    ASSERT_GT(all.size(), static_cast<std::size_t>(old)) << c.name;
    // Index stands for age here: nothing has died, and new particles are added after the old ones,
    // so those from old onwards were born after the setter ran.
    for (std::size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(c.isNew(all[i]), i >= static_cast<std::size_t>(old)) << c.name << ", particle " << i;
    runner.runtime().DestroyImmediate(s->gameObject());
  }

  ParticleSystem* s = Make([](ParticleSystem& p) {
    StillAndLongLived(p);
    p.rateOverTime = 3.0f;
  });
  Frames(10);
  EXPECT_EQ(s->particleCount(), 1);
  // Ten frames at 3/s have paid out exactly one particle. At 60/s each frame owes two, so ten more
  // frames add 20.
  s->SetEmissionRate(60.0f);
  Frames(10);
  EXPECT_EQ(s->particleCount(), 1 + 20);
}

// Neither system is played: one particle is emitted by hand, lives 0.5 s and should leave 6 sparks
// where it died. World space on both sides lets positions be compared directly.
TEST_F(ParticleEmissionTest, DeathSubEmitterBurstsWhereAParticleDies) {
  for (const bool inherit : {false, true}) {
    GameObject* rocket = Detached("Rocket", [&](ParticleSystem& p) {
      p.playOnAwake = false;
      p.simulationSpace = ParticleSimulationSpace::World;
      p.shapeRadius = 0.0f;
      p.shapeAngle = 0.0f;  // straight up
      p.startSpeed = 2.0f;
      p.startLifetime = 0.5f;
      p.startColor = {1, 0.5f, 0, 1};
      p.subEmitterDeathCount = 6;
      p.subEmitterInheritColor = inherit;
    });
    GameObject* sparks = Detached(
        "Sparks",
        [](ParticleSystem& p) {
          StillAndLongLived(p);
          p.playOnAwake = false;
          p.simulationSpace = ParticleSimulationSpace::World;
          p.shapeType = ParticleShapeType::Point;
        },
        rocket);
    ParticleSystem* launcher = rocket->GetComponent<ParticleSystem>();
    ParticleSystem* burst = sparks->GetComponent<ParticleSystem>();
    // Linked before the root goes live, once both systems exist.
    launcher->subEmitterDeath = burst;
    rocket->transform()->localPosition = {3, 1, 0};
    runner.runtime().AttachRoot(rocket);

    launcher->Emit(1);
    // 0.33 s, so the rocket is still alive; ten more frames take it past its 0.5 s.
    Frames(10);
    EXPECT_EQ(burst->particleCount(), 0);
    Frames(10);
    EXPECT_EQ(launcher->particleCount(), 0);
    const std::vector<Particle> out = Particles(*burst);
    ASSERT_EQ(out.size(), 6u);
    // A sub-emitter that was never played plays its sparks out.
    EXPECT_TRUE(burst->isPlaying());
    // The sparks set no start colour of their own, so without inheritance they show the default
    // white.
    const glm::vec4 expectedColour = inherit ? glm::vec4(1, 0.5f, 0, 1) : glm::vec4(1);
    for (const Particle& p : out) {
      // The rocket rose 2 units/s for its half second.
      EXPECT_NEAR(p.position.x, 3.0f, 1e-4f);
      // Starting at y = 1 and rising at most 1 puts the death just under y = 2; the margin allows
      // for more than one frame of travel, about 0.07. Sparks born at their own object instead
      // would sit at y = 1 and fail.
      EXPECT_GE(p.position.y, 1.9f);
      EXPECT_LE(p.position.y, 2.0f + 1e-4f);
      EXPECT_EQ(p.startColor, expectedColour);
    }
    runner.runtime().DestroyImmediate(rocket);
  }
}

// Each death gives three births into the same system, so the population would triple about every
// 0.1 s. Births caused by deaths have to obey the cap too, and must not upset the pass that is
// removing the dead.
TEST_F(ParticleEmissionTest, ASystemThatIsItsOwnSubEmitterStaysWithinItsCap) {
  ParticleSystem* s = Make([](ParticleSystem& p) {
    p.startLifetime = 0.1f;
    p.maxParticles = 50;
    p.rateOverTime = 30.0f;
    p.subEmitterDeathCount = 3;
  });
  s->subEmitterDeath = s;
  // Checked after every frame, because an overshoot could be gone again by the end.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    ASSERT_LE(s->particleCount(), 50);
  }
  // The rate alone keeps about 3 alive (30/s for 0.1 s), so a count above 30 shows that the deaths
  // really did feed the system.
  EXPECT_GT(s->particleCount(), 30);
}

}  // namespace
}  // namespace engine::testing
