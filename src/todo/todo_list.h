// The to-do list: lines of planned actions with a parallel state vector.
#pragma once

#include <string>
#include <vector>

enum class LineState : unsigned char { Disabled, Enabled, Reverse };

class ToDoList {
public:
    [[nodiscard]] int Count() const { return static_cast<int>(lines_.size()); }

private:
    std::vector<std::wstring> lines_;
    std::vector<LineState> states_;
};
