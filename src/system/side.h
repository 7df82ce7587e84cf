// The two sides of a job and of a to-do line: source (left) and target (right).
#pragma once

enum class Side { Left, Right };
