#include "respacing/respacing_run.h"

// Placeholder until the engine lands.
RunResult Run_Respacing(const std::string&) { return {RunOutcome::Failed, "not built yet"}; }
