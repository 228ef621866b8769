// Scene and prefab files: every field type, objects, prefabs with overrides, includes, and the
// one-line error of each way a file can be wrong.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/core/file_io.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "tests/scene/temp_assets.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;
using gs::test::TempAssets;

namespace {

enum class Mood { Calm, Angry, Hunting };
// The names stand in the order of the enumerators, so "Hunting" in a file gives the third one,
// Mood::Hunting.
GS_ENUM_NAMES(Mood, "Calm", "Angry", "Hunting");

// Not a component: having reflect() is enough for a struct to be a field, alone or in a vector,
// and it may hold a vector itself.
struct Leg {
    int length = 0;
    std::vector<float> joints;
    static void reflect(Reflect<Leg>& r) { r.field("length", &Leg::length).field("joints", &Leg::joints); }
};

// One field for each kind of value a file can set. A new kind needs a member here, a line in
// reflect() and a value in the round-trip test.
class Probe : public Behaviour {
public:
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Color c;
    Mood mood = Mood::Calm;
    Ref<GameObject> obj;
    Ref<Probe> comp;
    std::vector<int> ints;
    std::vector<Ref<GameObject>> objs;
    Leg leg;
    std::vector<Leg> legs;
    EventList ev;
    // Left out of reflect(), so a file cannot set it and writeFields does not write it. It changes
    // only through Poke.
    int pokes = 0;

    // The strings are the keys used in scene files and in the error lines the tests expect, so
    // renaming one breaks both.
    static void reflect(Reflect<Probe>& r) {
        r.field("b", &Probe::b).field("i", &Probe::i).field("f", &Probe::f).field("s", &Probe::s);
        r.field("v2", &Probe::v2).field("v3", &Probe::v3).field("c", &Probe::c).field("mood", &Probe::mood);
        r.field("obj", &Probe::obj).field("comp", &Probe::comp).field("ints", &Probe::ints);
        r.field("objs", &Probe::objs)
            .field("leg", &Probe::leg)
            .field("legs", &Probe::legs)
            .field("ev", &Probe::ev);
        // Makes the method callable by name from an event entry such as {"op": "Poke", "arg": 3}.
        r.operation("Poke", &Probe::Poke);
    }
    // Adds the argument up instead of counting calls, so a test can tell whether each call brought
    // the right number.
    void Poke(int n) { pokes += n; }
};

struct SceneFileTest : ::testing::Test {
    // Probe must be in the registry before any load, because files name their classes by string.
    // Once for the suite is enough, as the registry is global.
    static void SetUpTestSuite() { Registry::global().add<Probe>("Probe"); }
    EngineFixture f;
    TempAssets assets;

    // Loads without going through the scene manager: a failure comes as an exception, and the
    // caller owns a scene that is not yet the active one.
    std::unique_ptr<Scene> load(const std::string& file) {
        SceneLoader loader(f.e(), assets.root());
        return loader.loadScene(file, "Test", 0);
    }
};

TEST_F(SceneFileTest, EveryFieldTypeRoundTrips) {
    // The numbers are exact in binary, such as 0.25 and 2.5, so they come back equal after passing
    // through a float; 0.1 would not. The first event names no component and the second does, and
    // that difference must be kept too.
    const Json fields = Json::parse(R"j({
        "b": true, "i": -7, "f": 2.5, "s": "hello", "v2": [1.0, 2.0], "v3": [1.0, -2.0, 3.5],
        "c": [0.25, 0.5, 0.75, 1.0], "mood": "Hunting",
        "obj": "B/Hand", "comp": {"object": "B", "component": "Probe"},
        "ints": [3, 1, 4], "objs": ["B", "B/Hand"],
        "leg": {"length": 4, "joints": [0.5, 1.5]},
        "legs": [{"length": 1, "joints": []}, {"length": 2, "joints": [2.0]}],
        "ev": [{"target": "B", "op": "Poke", "arg": 3}, {"target": "B", "component": "Probe", "op": "Poke", "arg": 4}]
    })j");
    // A points forward at B, which the file only builds later.
    Json doc = {
        {"objects",
         {{{"name", "A"}, {"components", {{{"class", "Probe"}, {"fields", fields}}}}},
          {{"name", "B"}, {"components", {{{"class", "Probe"}}}}, {"children", {{{"name", "Hand"}}}}}}}};
    assets.write("scenes/all.json", doc.dump(2));

    auto scene = load("scenes/all.json");
    Probe* a = scene->find("A")->get<Probe>();
    Probe* b = scene->find("B")->get<Probe>();
    ASSERT_TRUE(a && b);
    // Writing the fields back must give the same JSON, references included: they come out as the
    // paths they were read from, not as resolved objects.
    EXPECT_EQ(writeFields(*a->classInfo(), static_cast<Component*>(a)), fields);
    EXPECT_EQ(a->obj.get(), scene->find("B/Hand"));
    EXPECT_EQ(a->comp.get(), b);
    EXPECT_EQ(a->objs[1].get(), scene->find("B/Hand"));
    // Calls both entries in the list: 3 and 4 add up to 7 on B.
    a->ev.invoke();
    EXPECT_EQ(b->pokes, 7);
}

// First checks what the file sets while the scene is dormant, then makes the scene active and
// checks the enabled and active states there.
TEST_F(SceneFileTest, ObjectKeysBuildDormantUntilActivated) {
    assets.write("scenes/keys.json", R"j({"objects": [
        {"name": "Root", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "scale": [2, 2, 2], "components": [{"class": "Probe", "enabled": false}],
         "children": [{"name": "Hidden", "active": false, "children": [{"name": "Deep"}]},
                      {"name": "Shown"}]}
    ]})j");
    auto scene = load("scenes/keys.json");
    GameObject* root = scene->find("Root");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->dormant());
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(root->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(root->transform().forward().x, 1.0f, 1e-5f);  // 90 degrees about Y faces +X
    EXPECT_EQ(root->transform().localScale(), Vec3(2, 2, 2));
    // Children keep the order of the file.
    EXPECT_EQ(root->child(0)->name(), "Hidden");
    EXPECT_EQ(root->child(1)->name(), "Shown");

    // Hands the scene over to the engine. The unique_ptr is empty from here on, so the root is
    // looked up again through the live scene.
    Scene& live = f.e().replaceActiveScene(std::move(scene));
    root = live.find("Root");
    EXPECT_FALSE(root->get<Probe>()->enabled());
    EXPECT_FALSE(root->get<Probe>()->startCalled());
    EXPECT_FALSE(live.find("Root/Hidden")->activeSelf());
    // "Deep" has no "active" key of its own; it is off because its parent "Hidden" is.
    EXPECT_FALSE(live.find("Root/Hidden/Deep")->activeInHierarchy());
    EXPECT_TRUE(live.find("Root/Shown")->activeInHierarchy());
}

// Covers how paths are resolved: those inside a prefab start at the instance, while those in
// overrides and scene files start at the scene root, even when the file is an included one.
TEST_F(SceneFileTest, PrefabInstancesWithOverridesAndIncludedLevels) {
    // Inside the prefab, "Lid" means the instance's own lid.
    assets.write("prefabs/crate.json", R"j({"object": {"name": "Crate",
        "components": [{"class": "Probe", "fields": {"i": 1, "obj": "Lid", "comp": "."}}],
        "children": [{"name": "Lid"}]}})j");
    // Override keys are paths inside the instance, "." being its root. The path given for "obj"
    // begins with "Levels", which only the including file defines, so it can be resolved only once
    // the included objects are in place.
    assets.write("scenes/levels/level_02.json", R"j({"objects": [
        {"prefab": "prefabs/crate.json", "name": "Crate (2)", "position": [5, 0, 0],
         "overrides": {".": {"components": {"Probe": {"i": 9, "obj": "Levels/Crate (1)/Lid"}}},
                       "Lid": {"active": false}}}]})j");
    // The included objects take the place of the include entry and become children of "Levels". So
    // "Watcher" can reach "Levels/Crate (2)/Lid", though that name appears in another file.
    assets.write("scenes/main.json", R"j({"objects": [
        {"name": "Levels", "children": [
            {"prefab": "prefabs/crate.json", "name": "Crate (1)"},
            {"include": "scenes/levels/level_02.json"}]},
        {"name": "Watcher", "components": [{"class": "Probe", "fields": {"obj": "Levels/Crate (2)/Lid"}}]}]})j");

    auto scene = load("scenes/main.json");
    GameObject* c1 = scene->find("Levels/Crate (1)");
    GameObject* c2 = scene->find("Levels/Crate (2)");
    ASSERT_TRUE(c1 && c2);
    // The prefab's 1 stays here while the second instance gets 9: an override changes its own
    // instance, not the shared prefab.
    EXPECT_EQ(c1->get<Probe>()->i, 1);
    EXPECT_EQ(c1->get<Probe>()->obj.get(), c1->find("Lid"));
    // "." in a component reference means the component of that class on the instance root itself.
    EXPECT_EQ(c1->get<Probe>()->comp.get(), c1->get<Probe>());
    EXPECT_EQ(c2->get<Probe>()->i, 9);
    EXPECT_EQ(c2->get<Probe>()->obj.get(), c1->find("Lid"));  // the override wins over the prefab's own
    EXPECT_EQ(c2->get<Probe>()->comp.get(), c2->get<Probe>());
    EXPECT_EQ(c2->transform().localPosition(), Vec3(5, 0, 0));
    // One lid is off and the other on, so the override for a child also stays within its instance.
    EXPECT_FALSE(c2->find("Lid")->activeSelf());
    EXPECT_TRUE(c1->find("Lid")->activeSelf());
    EXPECT_EQ(scene->find("Watcher")->get<Probe>()->obj.get(), c2->find("Lid"));
}

struct BrokenCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // scenes/broken.json first
    std::string error;                                       // the one line, or its start for bad JSON
};

// Each case loads a good scene, then fails on the broken one. The failure must leave one exact
// line in the log and the good scene running.
TEST_F(SceneFileTest, EachBrokenFileGivesOneLineAndChangesNothing) {
    // The column in the first case can be counted: two spaces, then {"name": "A", fills columns 3
    // to 15, so the brace after the trailing comma is at 16. The file named is the one where the
    // fault lies: scenes/a.json closes the include cycle, and prefabs/p.json holds the wrong bool
    // though a scene asked for it.
    const std::vector<BrokenCase> cases = {
        {"bad JSON",
         {{"scenes/broken.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}},
         "scenes/broken.json: (file): bad JSON at line 2, column 16: "},
        {"unknown class",
         {{"scenes/broken.json", R"j({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})j"}},
         "scenes/broken.json: A: components[0]: unknown class \"Nope\""},
        {"unknown field",
         {{"scenes/broken.json",
           R"j({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"bogus": 1}}]}]})j"}},
         "scenes/broken.json: A: Probe.bogus: unknown field of Probe"},
        {"unknown object key",
         {{"scenes/broken.json", R"j({"objects": [{"name": "A", "colour": 1}]})j"}},
         "scenes/broken.json: A: colour: unknown key \"colour\""},
        {"wrong type",
         {{"scenes/broken.json",
           R"j({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"i": "three"}}]}]})j"}},
         "scenes/broken.json: A: Probe.i: expected an int, found string"},
        {"dangling reference",
         {{"scenes/broken.json",
           R"j({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"obj": "Nowhere"}}]}]})j"}},
         "scenes/broken.json: A: Probe.obj: dangling reference to \"Nowhere\""},
        {"include cycle",
         {{"scenes/broken.json", R"j({"objects": [{"include": "scenes/a.json"}]})j"},
          {"scenes/a.json", R"j({"objects": [{"include": "scenes/broken.json"}]})j"}},
         "scenes/a.json: (file): objects[0]: include cycle: scenes/broken.json -> scenes/a.json -> "
         "scenes/broken.json"},
        {"unknown operation",
         {{"scenes/broken.json",
           R"j({"objects": [{"name": "A", "components": [{"class": "Probe", "fields":
               {"ev": [{"target": "A", "op": "Explode"}]}}]}]})j"}},
         "scenes/broken.json: A: Probe.ev[0]: no operation \"Explode\" at the target"},
        {"error inside a prefab",
         {{"scenes/broken.json", R"j({"objects": [{"prefab": "prefabs/p.json", "name": "P (1)"}]})j"},
          {"prefabs/p.json",
           R"j({"object": {"name": "P", "components": [{"class": "Probe", "fields": {"b": 1}}]}})j"}},
         "prefabs/p.json: P: Probe.b: expected a bool, found number"},
        {"include leaving the asset folder",
         {{"scenes/broken.json",
           R"j({"objects": [{"name": "A", "children": [{"include": "../outside.json"}]}]})j"}},
         "scenes/broken.json: A: children[0]: refused file name \"../outside.json\" (\"..\" in path)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder and engine for each case, so no file or log line carries over to the
        // next.
        TempAssets dir;
        dir.write("build.json", R"j({"scenes": [{"name": "Good", "file": "scenes/good.json", "index": 0},
                                               {"name": "Broken", "file": "scenes/broken.json", "index": 1}]})j");
        dir.write("scenes/good.json", R"j({"objects": [{"name": "Keeper"}]})j");
        for (auto& [file, text] : c.files) dir.write(file, text);
        EngineFixture e;
        installScene(e.e(), dir.root(), true);
        auto& manager = *e.e().service<SceneManager>();
        ASSERT_TRUE(manager.loadSceneNow("Good"));
        // Drops the lines from loading the good scene, so the count below covers the failed load
        // alone.
        e.e().logger().clear();

        EXPECT_FALSE(manager.loadSceneNow("Broken"));
        // One line in total, so a failed load does not print the "SceneManager: loading" line of a
        // switch that goes through.
        ASSERT_EQ(e.log().size(), 1u);
        EXPECT_EQ(e.log()[0].substr(0, c.error.size()), c.error);
        // For bad JSON the text after the position is left open and just the start is checked;
        // every other line must match to its end.
        if (std::string(c.what) != "bad JSON") {
            EXPECT_EQ(e.log()[0], c.error);
        }
        EXPECT_EQ(manager.activeSceneName(), "Good");
        EXPECT_NE(e.e().find("Keeper"), nullptr);
    }
}

// Files made to hurt the loader: each is refused in one short line (in linear time, with no
// stack overflow), and the running scene stays.
TEST_F(SceneFileTest, HostileFilesAreRefusedWithOneShortLine) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        out.reserve(s.size() * n);
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // Each child opens an object and an array, two levels of JSON, so about 32 children already
    // pass the limit of 64.
    auto nestedChildren = [&](int n) {
        return "{\"objects\": [" + repeat("{\"name\": \"C\", \"children\": [", n) + repeat("]}", n) + "]}";
    };
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file. It is a valid scene, so the link to it is refused for where it leads and not for what
    // it holds.
    const std::string outside = (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_gs_outside_scene.json")).string();
    std::ofstream(outside) << R"j({"objects": [{"name": "Outsider"}]})j";
    // A case is a function and not a text, because some need a FIFO, a folder or a symbolic link
    // under the scene's name.
    struct Case {
        const char* what;
        std::function<void(TempAssets&)> make;
        std::string error;  // the start of the one line
    };
    const std::vector<Case> cases = {
        {"100k nested arrays",
         [&](TempAssets& d) {
             // The object is level 1 and the first bracket, at column 13, level 2. Level 65 is the
             // 64th bracket, at column 12 + 64 = 76, where reading must stop.
             d.write("scenes/broken.json",
                     "{\"objects\": " + repeat("[", 100000) + repeat("]", 100000) + "}");
         },
         "scenes/broken.json: (file): nested deeper than 64 levels at line 1, column 76"},
        {"20k nested children", [&](TempAssets& d) { d.write("scenes/broken.json", nestedChildren(20000)); },
         "scenes/broken.json: (file): nested deeper than 64 levels at line 1, column "},
        {"a chain of includes",
         [](TempAssets& d) {
             // broken.json is file 1 and i0.json file 2, so i14.json is file 16. Its include would
             // open the 17th, so that is the file the error names.
             d.write("scenes/broken.json", R"j({"objects": [{"include": "scenes/i0.json"}]})j");
             for (int i = 0; i < 40; ++i)
                 d.write("scenes/i" + std::to_string(i) + ".json",
                         "{\"objects\": [{\"include\": \"scenes/i" + std::to_string(i + 1) + ".json\"}]}");
         },
         "scenes/i14.json: (file): objects[0]: includes and prefabs nest more than 16 files deep"},
        {"a layer past 32 bits",
         [](TempAssets& d) {
             // 4294967296 is 2 to the 32nd: cut to 32 bits it would become 0, a valid layer, so
             // the range must be checked before the number is narrowed.
             d.write("scenes/broken.json", R"j({"objects": [{"name": "A", "layer": 4294967296}]})j");
         },
         "scenes/broken.json: A: layer: a layer is an int from 0 to 31"},
        {"an int field past its range",
         [](TempAssets& d) {
             // One more than 2 to the 32nd, which would turn into a harmless-looking 1 if it were
             // simply cut to an int.
             d.write(
                 "scenes/broken.json",
                 R"j({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"i": 4294967297}}]}]})j");
         },
         "scenes/broken.json: A: Probe.i: expected an int, found 4294967297 (beyond the int range)"},
        {"a float past its range",
         [](TempAssets& d) {
             // Fits a double but not a float, whose largest value is about 3.4e38.
             d.write(
                 "scenes/broken.json",
                 R"j({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"f": 1e300}}]}]})j");
         },
         "scenes/broken.json: A: Probe.f: a number beyond the float range"},
        {"a long name with control characters",
         [&](TempAssets& d) {
             // The control characters are written as JSON escapes, so the file parses and the name
             // really holds them. The unknown key then forces an error line that must quote the
             // name.
             d.write("scenes/broken.json", "{\"objects\": [{\"name\": \"A\\n\\u001b[31m" + repeat("x", 5000) +
                                               "\", \"colour\": 1}]}");
         },
         "scenes/broken.json: A\\n\\x1b[31mxxxx"},
        {"a huge value quoted back",
         [&](TempAssets& d) {
             // 100001 numbers where 3 are expected: the line may quote just the start of the
             // value.
             d.write("scenes/broken.json",
                     "{\"objects\": [{\"name\": \"A\", \"position\": [" + repeat("1, ", 100000) + "1]}]}");
         },
         "scenes/broken.json: A: position: expected an array of 3 numbers, found [1,1,1,1"},
        {"a FIFO", [](TempAssets& d) { ::mkfifo((d.root() / "scenes/broken.json").c_str(), 0600); },
         "scenes/broken.json: (file): cannot read "},
        {"a folder",
         [](TempAssets& d) { std::filesystem::create_directories(d.root() / "scenes/broken.json"); },
         "scenes/broken.json: (file): cannot read "},
        {"a link to a device",
         [](TempAssets& d) { std::filesystem::create_symlink("/dev/zero", d.root() / "scenes/broken.json"); },
         "scenes/broken.json: (file): refused file name (a link leading out of the assets folder)"},
        {"a link leading outside",
         [&](TempAssets& d) { std::filesystem::create_symlink(outside, d.root() / "scenes/broken.json"); },
         "scenes/broken.json: (file): refused file name (a link leading out of the assets folder)"},
        {"a file above the size limit",
         [&](TempAssets& d) {
             // Valid JSON followed by spaces, 15 bytes over the limit in all, so the size is the
             // only thing wrong with it.
             d.write("scenes/broken.json", "{\"objects\": []}" + std::string(kMaxAssetFileBytes, ' '));
         },
         "scenes/broken.json: (file): cannot read "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempAssets dir;
        dir.write("build.json", R"j({"scenes": [{"name": "Good", "file": "scenes/good.json", "index": 0},
                                               {"name": "Broken", "file": "scenes/broken.json", "index": 1}]})j");
        dir.write("scenes/good.json", R"j({"objects": [{"name": "Keeper"}]})j");
        // Runs after the good scene is written, because the cases that make a FIFO or a link need
        // the scenes folder to exist.
        c.make(dir);
        EngineFixture e;
        installScene(e.e(), dir.root(), true);
        auto& manager = *e.e().service<SceneManager>();
        ASSERT_TRUE(manager.loadSceneNow("Good"));
        e.e().logger().clear();

        EXPECT_FALSE(manager.loadSceneNow("Broken"));
        ASSERT_EQ(e.log().size(), 1u);
        const std::string& line = e.log()[0];
        EXPECT_EQ(line.substr(0, c.error.size()), c.error);
        // Far below the 5000 letters and 100001 numbers that some cases offer, so quoted text must
        // have been cut.
        EXPECT_LT(line.size(), 700u) << "a short line";
        // The cast matters: where char is signed, a byte of 0x80 or more is negative and would
        // count as a control character.
        EXPECT_TRUE(std::none_of(line.begin(), line.end(),
                                 [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }));
        EXPECT_EQ(manager.activeSceneName(), "Good");
    }
    std::filesystem::remove(outside);
}

}  // namespace
