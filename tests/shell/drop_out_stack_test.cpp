/*
 * Checks a stack of fixed capacity that makes room for a new entry by dropping its oldest. Reads
 * go through GetItem, Peek and iteration, which count from the newest entry, and the tests compare
 * the results after pushes, pops and Clear.
 */
#include "shell/drop_out_stack.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace penny {
namespace {

template <class T>
std::vector<T> NewestFirst(const DropOutStack<T>& stack) {
  std::vector<T> items;
  for (const T& item : stack) items.push_back(item);
  return items;
}

void ExpectOutOfBounds(const DropOutStack<std::string>& stack, int index) {
  try {
    stack.GetItem(index);
    ADD_FAILURE() << "GetItem(" << index << ") did not throw";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Index out of bounds");
  }
}

TEST(DropOutStackTest, AFullStackDropsItsOldestEntry) {
  DropOutStack<std::string> stack(3);
  for (const char* item : {"a", "b", "c", "d"}) stack.Push(item);
  EXPECT_EQ(stack.Count(), 3);
  EXPECT_EQ(NewestFirst(stack), (std::vector<std::string>{"d", "c", "b"}));
  EXPECT_EQ(stack.GetItem(0), "d");
  EXPECT_EQ(stack.GetItem(2), "b");
  EXPECT_EQ(stack.Peek(), "d");
  ExpectOutOfBounds(stack, 3);
  ExpectOutOfBounds(stack, -1);
}

TEST(DropOutStackTest, GetItemStopsAtCountBeforeTheStackIsFull) {
  DropOutStack<std::string> stack(5);
  ExpectOutOfBounds(stack, 0);
  stack.Push("a");
  stack.Push("b");
  EXPECT_EQ(NewestFirst(stack), (std::vector<std::string>{"b", "a"}));
  ExpectOutOfBounds(stack, 2);
}

TEST(DropOutStackTest, PopReturnsNewestFirstAcrossTheWrap) {
  DropOutStack<int> stack(3);
  // Five pushes into three slots leave 5, 4 and 3: 4 and 5 took the places of 1 and 2. Popping 5,
  // 4 and 3 therefore steps back over the end of the storage.
  for (int i = 1; i <= 5; ++i) stack.Push(i);
  EXPECT_EQ(stack.Pop(), 5);
  EXPECT_EQ(stack.Pop(), 4);
  EXPECT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.Peek(), 3);
  // Takes the slot that Pop gave up for 4, so 3 stays below it.
  stack.Push(6);
  EXPECT_EQ(NewestFirst(stack), (std::vector<int>{6, 3}));
  EXPECT_EQ(stack.Pop(), 6);
  EXPECT_EQ(stack.Pop(), 3);
  EXPECT_EQ(stack.Count(), 0);
}

TEST(DropOutStackTest, ClearForgetsEntriesButPushingCarriesOn) {
  DropOutStack<int> stack(3);
  stack.Push(1);
  stack.Push(2);
  stack.Clear();
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_TRUE(NewestFirst(stack).empty());
  stack.Push(3);
  EXPECT_EQ(NewestFirst(stack), (std::vector<int>{3}));
  // Entries stay in place: the slot before the top still holds the entry pushed before Clear.
  EXPECT_EQ(stack.Pop(), 3);
  // Count is 0 again here, and Peek still answers from the slot.
  EXPECT_EQ(stack.Peek(), 2);
}

TEST(DropOutStackTest, ACapacityBelowOneCountsAsOne) {
  // Zero and a negative capacity both behave as 1, so the second push replaces the first.
  for (int capacity : {0, -4}) {
    DropOutStack<int> stack(capacity);
    stack.Push(1);
    stack.Push(2);
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(NewestFirst(stack), (std::vector<int>{2}));
  }
}

}  // namespace
}  // namespace penny
