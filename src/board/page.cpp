/*
 * Builds the board's web page as one HTML string. boardPage puts the style sheet, the date and two
 * tables together, and table makes each of them from a list of entries in the order given. Names
 * and dates pass through htmlEscape on the way, so that markup in them shows as text. Nothing here
 * sorts, ranks or reads the store; the caller supplies finished lists.
 */
#include "board/page.h"

#include "sim/daily.h"

namespace velora::board {

namespace {

// One table with a row for each entry, or a short note when the list is empty. `withDate` adds the
// Day column, which the daily board does not need because its date is in the heading.
std::string table(const std::vector<BoardEntry>& runs, bool withDate) {
  if (runs.empty()) return "<p class=\"none\">No verified run yet.</p>\n";
  std::string t =
      "<table>\n<tr><th>#</th><th>Name</th><th>Score</th><th>Distance</th><th>Coins</th><th>Jet</th>"
      "<th>Steering</th>" +
      std::string(withDate ? "<th>Day</th>" : "") + "</tr>\n";
  for (const BoardEntry& e : runs) {
    t += "<tr><td>" + std::to_string(e.rank) + "</td><td>" + htmlEscape(e.name) + "</td><td>" +
         std::to_string(e.score) + "</td><td>" + std::to_string(e.distance) + " Km</td><td>" +
         std::to_string(e.coins) + "</td><td>" + std::to_string(e.jet) + "</td><td>" +
         sim::controlsName(e.controls) + "</td>" + (withDate ? "<td>" + htmlEscape(e.date) + "</td>" : "") +
         "</tr>\n";
  }
  return t + "</table>\n";
}

} // namespace

// Works in one pass over the input, so the "&" of an added entity is not escaped again: "<b>&"
// becomes "&lt;b&gt;&amp;". Both kinds of quotes are covered, so the result also fits inside a
// quoted attribute.
std::string htmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string boardPage(const std::string& date, const std::vector<BoardEntry>& daily,
                      const std::vector<BoardEntry>& allTime) {
  return "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>Velora daily run</title><style>"
         "body{font-family:sans-serif;background:#0b1020;color:#e8ecf4;margin:2em "
         "auto;max-width:48em;padding:0 1em}"
         "h1{color:#ffd23f}table{border-collapse:collapse;width:100%;margin-bottom:2em}"
         "th,td{padding:.3em .6em;text-align:right}th{border-bottom:1px solid #556}"
         "td:nth-child(2),th:nth-child(2){text-align:left}.none{color:#99a}"
         "</style></head><body>\n<h1>Velora daily run</h1>\n<h2>" +
         htmlEscape(date) + "</h2>\n" + table(daily, false) + "<h2>All time</h2>\n" + table(allTime, true) +
         "<p>Every score here was replayed by the game's own engine from the run's recorded inputs and "
         "came out the same. A daily run is one flight of jet 0 on the day's course (UTC), from an empty "
         "wallet, with no continue.</p>\n</body></html>\n";
}

} // namespace velora::board
