// The games service's steps: whether the device has the games app, whether
// the service's next answer is a failure, the answer to the open native
// dialog, a relaunch of the game, and the checks of the sign-in, the
// player's best on the leaderboard and each achievement.

#include "app/scenario/game_steps.h"
#include "app/scenario/step_args.h"

#include "platform/services/games/games_app.h"

namespace rw::scenario {

namespace {

// Matches a two-way argument and tells through isFirst which word it was: "fail" against ok|fail
// passes with isFirst false. The result says whether the word was known, not which one it was, so
// callers test it before they use isFirst, which a failure leaves untouched.
StepResult oneOf(const Token& token, const char* first, const char* second, bool& isFirst) {
  if (token.text == first || token.text == second) {
    isFirst = token.text == first;
    return StepResult::pass();
  }
  return StepResult::fail(std::string("expected ") + first + " or " + second + ", got \"" + token.text + "\"");
}

// The board keeps 64-bit scores; a scenario checks them up to ten digits.
const NumberKind kScore{"a score", 0, 9999999999.0, true};

// The catalogue's leaderboard the player's best is read from: the game has one.
const games::LeaderboardInfo* theLeaderboard(Runner& r) {
  // An empty catalogue gives nullptr, which the leaderboard check must test before it reads the id
  // or title.
  const auto& boards = r.host().games().catalogue().leaderboards;
  return boards.empty() ? nullptr : &boards.front();
}

}  // namespace

// Registers the steps with the runner. gamesapp and gamesservice are allowed before `start`, so a
// scenario can settle what the game meets while it boots.
void addGamesSteps(Runner& runner) {
  runner.addCommand("gamesapp", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "gamesapp installed|missing"); !u.ok) return u;
    bool installed = false;
    if (auto u = oneOf(a[0], "installed", "missing", installed); !u.ok) return u;
    r.host().device().setInstalled(games::kGamesAppPackage, installed);
    return StepResult::pass();
  }, BeforeStart::Allowed);

  runner.addCommand("gamesservice", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "gamesservice ok|fail"); !u.ok) return u;
    bool ok = false;
    if (auto u = oneOf(a[0], "ok", "fail", ok); !u.ok) return u;
    // The step names the outcome while failNext takes whether to fail, hence the negation:
    // `gamesservice fail` leaves ok false and passes true.
    r.host().games().failNext(!ok);
    return StepResult::pass();
  }, BeforeStart::Allowed);

  runner.addCommand("dialog", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "dialog yes|no"); !u.ok) return u;
    bool yes = false;
    if (auto u = oneOf(a[0], "yes", "no", yes); !u.ok) return u;
    if (!r.host().dialogs().answer(yes)) return StepResult::fail("no native dialog is open");
    return StepResult::pass();
  });

  runner.addCommand("relaunch", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 0, 0, "relaunch"); !u.ok) return u;
    // Runner::relaunch replaces the host, so a reference taken from r.host() before this call must
    // not be used after it.
    return r.relaunch();
  });

  runner.addCheck("signedin", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect signedin true|false"); !u.ok) return u;
    auto want = boolean(a[0]);
    if (!want) return StepResult::fail("expected true or false, got \"" + a[0].text + "\"");
    const games::LocalGamesService& games = r.host().games();
    // want is an optional: the bare pointer test above is for a readable word, and the star here
    // takes the true or false it holds.
    if (games.authenticated() == *want) return StepResult::pass();
    return StepResult::fail(games.authenticated() ? "signed in as " + games.localPlayerName() : "nobody is signed in");
  });

  runner.addCheck("leaderboard", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect leaderboard SCORE|none"); !u.ok) return u;
    // Just the bare word means "no score"; a quoted "none" goes on to be read as a number.
    const bool none = !a[0].quoted && a[0].text == "none";
    std::string error;
    std::optional<double> want;
    // The assignment runs only when a score is given, so past this line want is empty exactly when
    // none is true.
    if (!none && !(want = number(a[0], kScore, &error))) return StepResult::fail(error);
    const games::LeaderboardInfo* board = theLeaderboard(r);
    if (!board) return StepResult::fail("the games service has no leaderboard");
    auto best = r.host().games().playerBest(board->id);
    // The none case has to return here, because the comparison below dereferences want.
    if (none) return best ? StepResult::fail("the player's best on \"" + board->title + "\" is " + std::to_string(*best))
                          : StepResult::pass();
    if (!best) return StepResult::fail("the player has no score on \"" + board->title + "\"");
    // The cast loses nothing: kScore admits whole numbers up to 9999999999, far below 2^53, where
    // doubles stop holding every integer.
    if (*best == int64_t(*want)) return StepResult::pass();
    return StepResult::fail("the player's best on \"" + board->title + "\" is " + std::to_string(*best));
  });

  runner.addCheck("achievement", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "expect achievement N unlocked|locked"); !u.ok) return u;
    const auto& list = r.host().games().catalogue().achievements;
    // The range is made at run time from the catalogue. With 12 achievements it is 1 to 12; with
    // none it is 1 to 0, which refuses every number, so the list is never indexed when empty.
    const NumberKind kAchievementNumber{"an achievement number", 1, double(list.size()), true};
    std::string error;
    auto n = number(a[0], kAchievementNumber, &error);
    if (!n) return StepResult::fail(error);
    bool wantUnlocked = false;
    if (auto u = oneOf(a[1], "unlocked", "locked", wantUnlocked); !u.ok) return u;
    // Scenarios count from 1 and the list from 0, so achievement 3 is list[2].
    const games::AchievementInfo& achievement = list[size_t(*n) - 1];
    const bool unlocked = r.host().games().unlocked(achievement.id);
    if (unlocked == wantUnlocked) return StepResult::pass();
    return StepResult::fail("\"" + achievement.title + "\" is " + (unlocked ? "unlocked" : "locked"));
  });
}

}  // namespace rw::scenario
