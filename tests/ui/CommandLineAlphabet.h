#pragma once
// Every short text over the characters the splitting rules treat specially, so the
// rules are checked in all their combinations rather than in chosen examples.

#include <functional>
#include <string>

inline void ForEachShortText(std::size_t AMaxLength, const std::function<void(const std::string&)>& AVisit) {
  static constexpr char alphabet[] = {'a', ' ', '"', '\\', '\t'};
  std::string text;
  std::function<void()> extend = [&] {
    AVisit(text);
    if (text.size() == AMaxLength) return;
    for (char c : alphabet) {
      text.push_back(c);
      extend();
      text.pop_back();
    }
  };
  extend();
}
