// The services a host provides to the engine: found while provided, a clear
// failure naming the service when not, and the log reaching the provided one.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/store.h"

namespace rw {
namespace {

// Each test builds its own Engine, and runLog(), store() and logLine() reach it without being
// handed it, so it must be alive when they are called. Services are registered by type as pointers
// to objects the test owns, and providing null withdraws one. When nothing is registered,
// findService returns null, while the free accessors throw std::logic_error.
TEST(ProvidedServices, AServiceIsFoundWhileProvidedAndGoneWhenWithdrawn) {
  Engine engine(Engine::Config{});
  Log log;
  EXPECT_EQ(engine.findService<Log>(), nullptr);
  engine.provide<Log>(&log);
  EXPECT_EQ(engine.findService<Log>(), &log);
  EXPECT_EQ(&engine.service<Log>(), &log);
  EXPECT_EQ(&runLog(), &log);
  engine.provide<Log>(nullptr);
  EXPECT_EQ(engine.findService<Log>(), nullptr);
}

TEST(ProvidedServices, AMissingServiceFailsNamingItAndWhereServicesAreProvided) {
  struct Row {
    const char* service;
    void (*reach)();
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Row.
  const Row rows[] = {
      {"rw::ProgressStore", [] { (void)store(); }},
      {"rw::Log", [] { (void)runLog(); }},
  };
  Engine engine(Engine::Config{});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.service);
    try {
      row.reach();
      // This records a failure without throwing, so the remaining rows still run.
      ADD_FAILURE() << "reaching a service nobody provided did not fail";
    } catch (const std::logic_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(std::string("no ") + row.service + " was provided"), std::string::npos) << message;
      EXPECT_NE(message.find("GameHost::provideServices"), std::string::npos) << message;
    }
  }
}

TEST(ProvidedServices, LogLinesGoToTheProvidedLogOnly) {
  // Both logs are declared outside the block so that they outlive the engine pointing at them and
  // can be read afterwards.
  Log first;
  Log second;
  {
    Engine engine(Engine::Config{});
    engine.provide<Log>(&first);
    logLine("one");
    engine.provide<Log>(&second);
    logLine("two");
  }
  // The engine is gone here; the exact comparisons below also show that this line reached neither
  // log.
  logLine("engine: a line without a running engine goes to stderr");
  EXPECT_EQ(first.lines(), std::vector<std::string>{"one"});
  EXPECT_EQ(second.lines(), std::vector<std::string>{"two"});
}

}  // namespace
}  // namespace rw
