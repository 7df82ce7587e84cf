// A to-do list shaped like the result of a large preview, for measuring the
// memory and speed of the list and of its view.
#pragma once

struct AppState;

// Appends `lineCount` lines to app.todo through AddBlockLine: blocks of one
// directory label and 49 copy lines, with names and folder depths of a
// typical user's documents. PreviewTotals and the report follow the options.
void FillSampleList(AppState& app, int lineCount);
