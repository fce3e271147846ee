#pragma once
// Runs a step that would hang if the threads deadlocked, and fails at once, ending the test
// program, when it has not ended within a generous time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <thread>

namespace tjmap::test {

template <class Step>
void ends_in_time(Step&& step) {
  std::promise<void> ended;
  std::future<void> done = ended.get_future();
  std::thread([&step, ended = std::move(ended)]() mutable {
    try {
      step();
      ended.set_value();
    } catch (...) {
      ended.set_exception(std::current_exception());
    }
  }).detach();
  if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    std::fputs("deadlock: the step did not end within 30 s\n", stderr);
    std::_Exit(1);  // the stuck threads cannot be joined
  }
  done.get();
}

}  // namespace tjmap::test
