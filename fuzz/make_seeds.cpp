// Writes the seed corpora of the fuzz targets: the project's own scenes,
// resources, scenario files and clips, a few preference stores, and generated
// inputs that go far past the readers' limits (nesting 10,000 and 100,000
// deep) or are about a megabyte long. Usage: fuzz_seeds SOURCE_DIR OUT_DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/player_settings.h"
#include "platform/json_read.h"
#include "platform/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using velora::Json;

// 1,048,576 bytes. The generators below divide it by roughly the length of one repeated item, so
// the quotients are item counts, not sizes.
constexpr std::size_t kLarge = 1 << 20; // "a megabyte"

// Binary mode keeps NUL bytes and line endings as they are. A file that cannot be opened reads as
// an empty string, with no error.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The directory must exist before add() is called; the corpus lambda in main() sees to that.
// Adding a name twice keeps only the later bytes.
struct Corpus {
  fs::path dir;
  void add(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
  }
};

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// `count` copies of `item`, comma separated, inside `open` ... `close`.
std::string list(const std::string& open, const std::string& item, std::size_t count,
                 const std::string& close) {
  // The comma goes before every item but the first, so no trailing comma spoils the JSON: "[",
  // "1", 3 and "]" give [1,1,1].
  std::string out = open;
  for (std::size_t i = 0; i < count; ++i) out += (i ? "," : "") + item;
  return out + close;
}

// A directory that does not exist gives an empty list.
std::vector<fs::path> jsonFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no defined order. Sorting keeps the running numbers in the scenario
  // and clip seed names the same from one run to the next.
  std::sort(files.begin(), files.end());
  return files;
}

// Every object-valued "animator" anywhere in the value.
void collectAnimators(const Json& j, std::vector<Json>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      // The walk goes on into the value just taken, so an animator nested in another is collected
      // as well, after the outer one.
      if (it.key() == "animator" && it->is_object()) out.push_back(*it);
      collectAnimators(*it, out);
    }
  } else if (j.is_array()) {
    for (const Json& e : j) collectAnimators(e, out);
  }
}

// Joins a database and its write-ahead log into one input: four bytes with the database's length,
// lowest byte first, then both contents. A 4,096-byte database starts with 00 10 00 00. The length
// tells a reader where the log begins; it holds 32 bits, so both parts must stay small.
std::string framed(const std::string& db, const std::string& wal) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i)
    out[static_cast<std::size_t>(i)] = static_cast<char>((db.size() >> (8 * i)) & 0xff);
  return out + db + wal;
}

// Builds real stores in the scratch directory `work` and copies their bytes into the corpus. The
// directory and everything in it is deleted at the end.
void storeSeeds(const Corpus& c, const fs::path& work) {
  using velora::SqlitePrefStore;
  fs::create_directories(work);
  const std::string path = velora::storePath(work.string());
  // Removes the database together with its side files, so that a log left by the previous store is
  // not taken for part of the next one. Files that are not there are no error.
  auto fresh = [&] {
    for (const char* s : {"", "-wal", "-shm"}) fs::remove(path + s);
  };
  {
    fresh();
    auto s = SqlitePrefStore::open(path, {});
    for (const char* key : {"coinsA", "plain1", "plain2", "plainum", "playernum", "best", "volume"})
      s->set(key, 1.0f);
    // The store is closed before its file is read because this seed carries an empty log: data
    // still waiting in the log would be missing from it.
    s->close();
    c.add("game_keys", framed(readFile(path), ""));
    const std::string db = readFile(path);
    // Keeps the first half only: the file still begins like a database, but its end is gone.
    c.add("game_keys_truncated", framed(db.substr(0, db.size() / 2), ""));
  }
  {
    // A save that is still in the write-ahead log: the state a crash leaves.
    fresh();
    auto s = SqlitePrefStore::open(path, {});
    s->set("coinsA", 25000.0f);
    s->save();
    s->set("coinsA", 15000.0f);
    s->set("plain1", 1.0f);
    s->save();
    // Both files are read while the store is still open, since an orderly close normally moves the
    // log into the database and removes it. The second save sets coinsA again, so a reader that
    // replays the log must end at 15000, not 25000.
    c.add("unsaved_log", framed(readFile(path), readFile(path + "-wal")));
    s->abandon();
  }
  {
    fresh();
    auto s = SqlitePrefStore::open(path, {});
    for (int i = 0; i < 20000; ++i) s->set("key" + std::to_string(i), static_cast<float>(i) * 0.5f);
    s->close();
    c.add("keys_20000", framed(readFile(path), ""));
  }
  fresh();
  c.add("empty", "");
  c.add("text", framed("{\"coinsA\": 100}\n", ""));
  // The phrase is 15 bytes long, so 69,905 copies make 1,048,575 bytes. The input opens with
  // SQLite's magic text, but the sixteenth byte is an S where a real header has a NUL.
  c.add("large_noise", framed(repeat("SQLite format 3", kLarge / 15), ""));
  fs::remove_all(work);
}

// Settings files for both readers: the game's example settings.conf and the
// desktop.ini the game writes, good files, every setting with wrong values,
// and the shapes of text a file can have (long lines, many lines, NUL bytes,
// line endings, no last newline, bytes that are not UTF-8).
void settingsSeeds(const Corpus& c, const fs::path& src) {
  using namespace std::string_literals;
  const std::string example = readFile(src / "docs" / "settings.example.conf");
  const std::string desktop = velora::desktop::updatePlayerSettings("", velora::desktop::PlayerSettings{},
                                                                    velora::desktop::PlayerSettings{});
  c.add("example_settings_conf", example);
  c.add("game_desktop_ini", desktop);
  const std::string good = "appID = ca-app-pub-1234567890123456~1111111111\n"
                           "bannerID = ca-app-pub-1234567890123456/2222222222\n"
                           "interstitialID = ca-app-pub-1234567890123456/3333333333\n"
                           "videoID = ca-app-pub-1234567890123456/4444444444\n"
                           "nativeBannerID = ca-app-pub-1234567890123456/5555555555\n"
                           "echoAddress = 192.0.2.7\n";
  // Each line uses another spelling: trailing comments of both kinds, an upper-case name without
  // spaces, a capital X, a mixed-case On. The volumes 0 and 100 and the sides 16 and 16384 are the
  // edges that the wrong values below step over by one.
  const std::string goodDesktop = "[desktop]\n; mine\nmusic_volume = 0   # quiet\nEFFECTS_VOLUME=100\n"
                                  "fullscreen = yes\nwindow_size = 16384X16\nframe_times = On ; F3\n";
  c.add("good_settings_conf", good);
  c.add("good_desktop_ini", goodDesktop);
  c.add("good_both", good + goodDesktop);
  // The good text already sets videoID, so this file sets it twice, the second time under a
  // publisher number that differs from appID's.
  c.add("other_publisher", good + "videoID = ca-app-pub-9999999999999999/4444444444\n");
  c.add("other_publisher_default_units", "appID = ca-app-pub-1234567890123456~1111111111\n");

  struct Wrong {
    const char* name;
    std::vector<std::string> values;
  };
  const std::string id = "ca-app-pub-1234567890123456";
  // Shared by the four unit settings. Most entries break one detail: the separator, the digit
  // count, the case, quotes or trailing text. The last one has five two-byte characters in place
  // of ten digits, so its byte count is right although it holds no ASCII digit.
  const std::vector<std::string> unitWrong = {"",
                                              id + "~2222222222",
                                              id + "/222222222",
                                              id + "/22222222222",
                                              id + "-2222222222",
                                              "ca-app-pub-123456789012345/2222222222",
                                              "CA-APP-PUB-1234567890123456/2222222222",
                                              id + "/2222222222 x",
                                              "\"" + id + "/2222222222\"",
                                              id + "/\xd9\xa2\xd9\xa2\xd9\xa2\xd9\xa2\xd9\xa2"};
  // In window_size one literal is split in two after \x97: a hex escape takes in every hex digit
  // that follows, so the 480 would otherwise become part of it.
  const Wrong wrongs[] = {
      {"appID", {"", id + "/1111111111", id + "~111111111", "ca-app-pub-~1111111111", "appID", "=", "#"}},
      {"bannerID", unitWrong},
      {"interstitialID", unitWrong},
      {"videoID", unitWrong},
      {"nativeBannerID", unitWrong},
      {"echoAddress",
       {"", "256.0.0.1", "1.2.3", "1.2.3.4.5", "01.2.3.4", "1..3.4", "1.2.3.-4", "0x7f.0.0.1", "localhost",
        "::1", "1.2.3.4/24", "1000.1.1.1", "\xd9\xa1.2.3.4", "1.2.3.4 # a comment"}},
      {"music_volume", {"", "101", "-1", "+5", "50.5", "99999999999999999999", "fifty", "0x10", "1e2"}},
      {"effects_volume", {"", "101", "-0", " 5 5", "\xef\xbc\x95"}},
      {"fullscreen", {"", "maybe", "2", "truee", "t", "\xe2\x9c\x93"}},
      {"window_size",
       {"", "1280", "8x8", "15x720", "16385x720", "640x480x2", "x", "-640x480", "640 x 480",
        "640\xc3\x97"
        "480",
        "99999999999x1"}},
      {"frame_times", {"", "-1", "nope", "of"}},
  };
  std::string all;
  for (const Wrong& w : wrongs) {
    std::string file;
    // Every value gets a line of its own under the same name, so one file repeats the setting as
    // often as it has values.
    for (const std::string& v : w.values) file += std::string(w.name) + " = " + v + "\n";
    c.add(std::string("wrong_") + w.name, file);
    all += file;
  }
  // The good lines come first, so each wrong value arrives after its setting has already had a
  // good one.
  c.add("wrong_all", good + goodDesktop + all);
  c.add("not_settings", "just words\n= value\nname\n[section\nvolume = 11\n  # indented comment\n\t\n");

  // About a megabyte: one line, and lines.
  c.add("value_1mb", "appID = " + std::string(kLarge, '1') + "\n");
  // The value is numerically 5 but over a million digits long, which separates a check of the
  // number from a check of its length.
  c.add("volume_1mb", "music_volume = " + std::string(kLarge, '0') + "5\n");
  c.add("name_1mb", std::string(kLarge, 'a') + " = 1\n");
  c.add("comment_1mb",
        "# " + std::string(kLarge - kLarge / 8, '#') + "\n; " + std::string(kLarge / 8, 'x') + "\n" + good);
  // The blanks before the equals sign and the tabs after the value make trimming work on both
  // sides; the file ends without a newline.
  c.add("spaces_1mb", "echoAddress" + std::string(kLarge - kLarge / 8, ' ') + "= 192.0.2.1" +
                          std::string(kLarge / 8, '\t'));
  c.add("empty_lines_1mb", std::string(kLarge, '\n'));
  c.add("settings_1mb", repeat(good + goodDesktop, kLarge / (good + goodDesktop).size()));
  // 131,072 lines of two bytes, a quarter of the usual size.
  c.add("bad_lines_256k", repeat("x\n", kLarge / 8)); // a report each
  c.add("bad_values_1mb", repeat("echoAddress = 1\nfullscreen = 2\n", kLarge / 32));

  // NUL bytes, line endings, the end of the file, not UTF-8.
  c.add("nul_bytes", "appID\0 = ca-app-pub-1234567890123456~1111111111\nmusic_volume = 5\0\n"
                     "echoAddress = 192.0.2.1\0\nfullscreen\0= yes\n\0\n"s);
  c.add("nuls_only", std::string(4096, '\0'));
  std::string crlf, cr;
  for (const std::string& l : {good, goodDesktop})
    for (char ch : l) {
      // Each newline becomes two bytes here, while the CR-only text below keeps its length.
      crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
      cr += ch == '\n' ? '\r' : ch;
    }
  c.add("crlf", crlf);
  c.add("cr_only", cr);
  c.add("cr_mixed",
        "appID = ca-app-pub-1234567890123456~1111111111\r\r\nfullscreen = yes\r \n\rmusic_volume = 5\n\r");
  c.add("no_last_newline", (good + goodDesktop).substr(0, (good + goodDesktop).size() - 1));
  c.add("bad_last_line_no_newline", good + "echoAddress = 1.2.3");
  c.add("utf8_bom", "\xef\xbb\xbf" + good + goodDesktop);
  c.add("not_utf8", "\xff\xfe" + good +
                        "appID\xc0\xaf = \x80\x81\nmusic_volume = \xed\xa0\x80\n"
                        "\xf4\x90\x80\x80 = \xe2\x82\nfullscreen = \xc3\n# \xfe\xff comment\n");
  c.add("utf16", [&] {
    std::string s = "\xff\xfe";
    // Appends a zero byte to each character, which is UTF-16 with the low byte first as long as
    // the text is plain ASCII, as goodDesktop is. The NUL is added as a char because a "\0"
    // literal would append nothing.
    for (char ch : goodDesktop) s += std::string(1, ch) + '\0';
    return s;
  }());
  c.add("empty", "");
  c.add("newline", "\n");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_seeds SOURCE_DIR OUT_DIR\n";
    return 2;
  }
  const fs::path src = argv[1], out = argv[2];
  auto corpus = [&](const char* name) {
    fs::create_directories(out / name);
    return Corpus{out / name};
  };
  const Corpus scene = corpus("scene"), scenario = corpus("scenario"), clip = corpus("clip"),
               store = corpus("store"), settings = corpus("settings");

  std::vector<Json> animators;
  for (const fs::path& f : jsonFiles(src / "assets" / "scenes"))
    if (f.filename() != "build.json") {
      // The bytes are stored as they are, before parsing. Nothing here catches a parse error, so a
      // broken scene or resource file ends the program, unlike a broken scenario below.
      scene.add("game_" + f.stem().string(), readFile(f));
      collectAnimators(velora::parseJson(readFile(f)), animators);
    }
  for (const fs::path& f : jsonFiles(src / "assets" / "resources")) {
    const Json res = velora::parseJson(readFile(f));
    scene.add("resource_" + f.stem().string(), readFile(f));
    // The same resource again, placed where a scene lists its templates, so the scene reader meets
    // it in that role too.
    scene.add("resource_template_" + f.stem().string(), Json{{"templates", Json::array({res})}}.dump());
    collectAnimators(res, animators);
  }
  // Counts across all three directories, so files with the same stem get different seed names and
  // do not overwrite each other.
  int n = 0;
  for (const fs::path& dir :
       {src / "tests" / "scenarios", src / "tests" / "determinism", src / "assets" / "demo"})
    for (const fs::path& f : jsonFiles(dir)) {
      const std::string name = std::to_string(n++) + "_" + f.stem().string();
      const std::string text = readFile(f);
      scenario.add(name, text);
      try {
        const Json j = velora::parseJson(text);
        // Scenes written inside a scenario become scene seeds as well. j is const, so indexing
        // cannot create a missing key; the checks have to come first.
        if (j.is_object() && j.contains("scenes") && j["scenes"].is_object())
          for (auto it = j["scenes"].begin(); it != j["scenes"].end(); ++it)
            scene.add(name + "_" + it.key(), it->dump());
        collectAnimators(j, animators);
      } catch (const velora::JsonError&) {
        // an invalid file kept as a scenario seed only
      }
    }
  for (std::size_t i = 0; i < animators.size(); ++i)
    clip.add("clips_" + std::to_string(i), animators[i].dump());

  // Past the nesting limits: of objects (64), of JSON text (256).
  for (std::size_t depth : {100u, 10000u}) {
    // Each level opens an object and an array. At depth 100 the scene's JSON is 2 + 200 + 1 = 203
    // levels deep, under the text limit of 256, so the object limit of 64 is what it meets. At
    // 10,000 it is past both.
    const std::string deep =
        repeat("{\"name\":\"a\",\"children\":[", depth) + "{\"name\":\"a\"}" + repeat("]}", depth);
    scene.add("children_" + std::to_string(depth) + "_deep", "{\"objects\":[" + deep + "]}");
    scenario.add("children_" + std::to_string(depth) + "_deep",
                 "{\"start\":\"S\",\"scenes\":{\"S\":{\"objects\":[" + deep +
                     "]}},\"steps\":[{\"frames\":2}]}");
  }
  const std::string arrays = repeat("[", 100000) + repeat("]", 100000);
  scene.add("arrays_100000_deep", "{\"objects\":" + arrays + "}");
  scenario.add("arrays_100000_deep", "{\"start\":\"Game\",\"steps\":[{\"pointer\":" + arrays + "}]}");
  clip.add("arrays_100000_deep", "{\"clips\":" + arrays + "}");
  // With the five levels around it in the scene seed this makes 205, still under 256, so the deep
  // value gets past the text limit and reaches the code that reads the field.
  const std::string value200 = repeat("[", 200) + "1" + repeat("]", 200);
  scene.add("field_200_deep", "{\"objects\":[{\"name\":\"a\",\"components\":[{\"type\":\"loading\",\"lev\":" +
                                  value200 + "}]}]}");
  scenario.add("expect_200_deep",
               "{\"start\":\"Game\",\"steps\":[{\"expect\":{\"scene\":" + value200 + "}}]}");
  clip.add("floats_200_deep", "{\"floats\":{\"a\":" + value200 + "}}");

  // About a megabyte each.
  const std::size_t colliders = kLarge / 48;
  // No position is given, so all 21,845 colliders share one point.
  scene.add("colliders_at_one_point",
            list("{\"objects\":[", "{\"name\":\"c\",\"collider\":{\"box\":[1,1,1]}}", colliders, "]}"));
  std::string line = "{\"objects\":[";
  // 10,922 boxes stand one unit apart with 1.5 given along x, so neighbours overlap in a chain
  // instead of all at one place.
  for (std::size_t i = 0; i < colliders / 2; ++i)
    line += (i ? "," : "") + std::string("{\"name\":\"c\",\"position\":[") + std::to_string(i) +
            ",0,0],\"collider\":{\"box\":[1.5,1,1]}}";
  scene.add("colliders_in_a_line", line + "]}");
  scene.add("name_1mb", "{\"objects\":[{\"name\":\"" + std::string(kLarge, 'a') + "\"}]}");
  // The divisor is the item's 12 characters plus its comma.
  scenario.add("frames_steps_1mb",
               list("{\"start\":\"Game\",\"steps\":[", "{\"frames\":1}", kLarge / 13, "]}"));
  scenario.add("expect_steps_1mb", list("{\"start\":\"Game\",\"steps\":[",
                                        "{\"expect\":{\"scene\":\"Game\"}}", kLarge / 29, "]}"));
  // 262,144 numbers and no steps, so the weight is in reading the list.
  scenario.add("random_1mb", list("{\"start\":\"Game\",\"random\":[", "0.5", kLarge / 4, "],\"steps\":[]}"));
  clip.add(
      "clips_1mb", "{\"clips\":[" + [] {
        std::string s;
        // Runs until the text reaches a megabyte, so it overshoots by less than one item. The
        // index gives each clip its own name.
        for (std::size_t i = 0; s.size() < kLarge; ++i)
          s += (i ? "," : "") + std::string("{\"name\":\"c") + std::to_string(i) + "\",\"rotate\":[0,90,0]}";
        return s;
      }() + "]}");
  // A path of 524,289 parts; the final "a" keeps it from ending in a slash.
  clip.add("target_1mb", "{\"clips\":[{\"name\":\"t\",\"target\":\"" + repeat("a/", kLarge / 2) +
                             "a\",\"move\":[1,0,0]}]}");
  clip.add(
      "keys_1mb", "{\"clips\":[{\"name\":\"k\",\"keys\":[" + [] {
        std::string s;
        // The index serves as the key's time, so the times rise strictly from 0.
        for (std::size_t i = 0; s.size() < kLarge; ++i)
          s += (i ? "," : "") + std::string("{\"at\":") + std::to_string(i) + ",\"offset\":[0,1,0]}";
        return s;
      }() + "]}]}");

  // The scratch directory lies beside the store corpus, not in it, so half-built databases never
  // count as seeds.
  storeSeeds(store, out / "store-work");
  settingsSeeds(settings, src);
  std::cout << "seeds written to " << out.string() << "\n";
  return 0;
}
