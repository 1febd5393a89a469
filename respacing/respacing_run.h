#pragma once

#include <string>

// How a respacing run (the Calculate command) ended.
enum class RunOutcome {
    Done,    // the new points, NewTitle and the view reset are written
    Refused, // no file read yet: nothing changed; message is the text to show
    Failed,  // the input breaks a limit of the method: nothing changed; message says which
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Done;
    std::string message;
};

// The Calculate run on the shared state, with textNI the text of the point-count box.
RunResult Run_Respacing(const std::string& textNI);
