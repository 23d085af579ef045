#pragma once
// Reading a step's arguments: numbers, booleans, "Class.operation" and the
// usage message for a wrong count. Shared by the runner's steps.

#include <optional>
#include <string>
#include <vector>

#include "app/scenario/numbers.h"
#include "app/scenario/refs.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"

namespace rw::scenario {

// Any finite number (an unquoted token).
std::optional<double> number(const Token& t);
// A number of `kind`; the error says what the step wanted instead.
std::optional<double> number(const Token& t, const NumberKind& kind, std::string* error);
std::optional<bool> boolean(const Token& t);
Scalar scalarOf(const Token& t);
// "Class.operation" into its two halves.
bool splitOperation(const std::string& text, std::string& type, std::string& op);
StepResult needArgs(const std::vector<Token>& args, size_t min, size_t max, const char* usage);

// The runner's own steps, by kind.
void addActingSteps(Runner& runner);  // press, tap, call, key, hold, type, clear
void addChecks(Runner& runner);       // every `expect`

}  // namespace rw::scenario
