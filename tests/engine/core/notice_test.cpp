/*
 * Registers handlers on a Notice, raises it and compares what they recorded in a local log or
 * counter. Handlers come in two forms: an object with a member function, removed by naming the
 * same pair again, and a lambda, removed by the id that Add returned. The cases fix the calling
 * order and what happens when the list changes in the middle of a raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/notice.h"

namespace engine {
namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string tag;
  void On(int value) { log->push_back(tag + std::to_string(value)); }
};

TEST(NoticeTest, CallsInRegistrationOrderWithDuplicates) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Notice<int> notice;
  notice.Raise(0);  // no handler: nothing happens
  notice.Add(&a, &Listener::On);
  notice.Add(&b, &Listener::On);
  notice.Add(&a, &Listener::On);
  notice.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));

  log.clear();
  notice.Remove(&a, &Listener::On);
  notice.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"})) << "one removal takes one registration";
  notice.Remove(&a, &Listener::On);
  notice.Remove(&a, &Listener::On);  // nothing left to remove
  log.clear();
  notice.Raise(3);
  EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
}

TEST(NoticeTest, ChangesDuringARaiseApplyFromTheNextHandlerOrRaise) {
  std::vector<std::string> log;
  Notice<> notice;
  // Declared before the first lambda, which captures it by reference and reads it only when
  // raised; by then the second Add has stored the real id here.
  Notice<>::HandlerId second = 0;
  notice.Add([&] {
    log.push_back("first");
    notice.Remove(second);
    notice.Add([&] { log.push_back("added"); });
  });
  second = notice.Add([&] { log.push_back("second"); });
  notice.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  notice.Raise();
  // The second raise adds another handler too, yet "added" appears once: the one from the first
  // raise runs, and the newer one waits for a third.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(NoticeTest, AHandlerMayRemoveItselfWhileRunning) {
  int calls = 0;
  Notice<> notice;
  Notice<>::HandlerId self = 0;
  self = notice.Add([&] {
    ++calls;
    notice.Remove(self);
  });
  notice.Raise();
  notice.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(notice.handlerCount(), 0u);
}

}  // namespace
}  // namespace engine
