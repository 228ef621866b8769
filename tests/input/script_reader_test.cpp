// The input script reader: what it accepts, and one line naming file, line and problem otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/input/replay_recorder.h"
#include "platform/input/script_reader.h"

using namespace gs;

TEST(ScriptReader, ReadsEveryCommandWithCommentsAndBlankLines) {
    // The text mixes in the awkward forms: escaped quotes, a carriage return before one line end,
    // and a # inside quotes, which is part of the text and starts no comment.
    const char* text =
        "# warm up\n"
        "\n"
        "press \"Fire\"   # shoot\n"
        "release \"Fire\"\n"
        "hold \"Sprint\" 2.5\n"
        "axis \"Joystick Move Y\" -1\n"
        "click \"Canvas/Play \\\"Now\\\"\"\n"
        "drag \"Canvas/Stick\" 0 0 100 0 0.5\r\n"
        "wait 2\n"
        "frames 10\n"
        "until \"Current Level Is _____ : 0 # not a comment\" 30\n"
        "quit\n";
    std::string error;
    auto s = readInputScript(text, "a.txt", error);
    ASSERT_TRUE(s) << error;
    using Op = ScriptCommand::Op;
    struct Want {
        Op op;
        int line;
        std::string text;
        std::vector<double> numbers;
    };
    const Want want[] = {
        {Op::Press, 3, "Fire", {}},
        {Op::Release, 4, "Fire", {}},
        {Op::Hold, 5, "Sprint", {2.5}},
        {Op::Axis, 6, "Joystick Move Y", {-1}},
        {Op::Click, 7, "Canvas/Play \"Now\"", {}},
        {Op::Drag, 8, "Canvas/Stick", {0, 0, 100, 0, 0.5}},
        {Op::Wait, 9, "", {2}},
        {Op::Frames, 10, "", {10}},
        {Op::Until, 11, "Current Level Is _____ : 0 # not a comment", {30}},
        {Op::Quit, 12, "", {}},
    };
    // The loop below indexes both lists with the same i, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(s->commands.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s->commands[i].op, want[i].op);
        EXPECT_EQ(s->commands[i].line, want[i].line);
        EXPECT_EQ(s->commands[i].text, want[i].text);
        EXPECT_EQ(s->commands[i].numbers, want[i].numbers);
    }
}

TEST(ScriptReader, RefusesABadLineWithOneLineNamingFileAndLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // C number parsing accepts nan, so it needs a refusal of its own. An unprintable byte comes
    // back escaped as \x01 in the message. In the C++ literal that escape ends before the z, which
    // is not a hex digit.
    const Case cases[] = {
        {"jump \"Fire\"", "s.txt:2: unknown command \"jump\""},
        {"wait two", "s.txt:2: bad number \"two\""},
        {"wait nan", "s.txt:2: bad number \"nan\""},
        {"wait -1", "s.txt:2: number -1 out of range (0 to 1e+07)"},
        {"frames 2.5", "s.txt:2: number 2.5 out of range (a whole number 0 to 1e+09)"},
        {"press \"Fire", "s.txt:2: missing closing quote"},
        {"press Fire", "s.txt:2: press needs a quoted name first"},
        {"press \"Shoot\"", "s.txt:2: unknown control \"Shoot\""},
        {"axis \"Fire\" 1", "s.txt:2: \"Fire\" is a button, not an axis"},
        {"press \"Joystick Move Y\"", "s.txt:2: \"Joystick Move Y\" is an axis, not a button"},
        {"hold \"Sprint\"", "s.txt:2: hold is missing arguments (wants 2)"},
        {"quit now", "s.txt:2: quit has too many arguments (wants 0)"},
        {"click \"\"", "s.txt:2: click needs a name that is not empty"},
        {"until \"x\" 3 4", "s.txt:2: until has too many arguments (wants 2)"},
        {"wa\"it 1", "s.txt:2: stray quote in \"\"it 1\""},
        {"\x01zap", "s.txt:2: unknown command \"\\x01zap\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        // The bad line sits second, between a good line and one with an open quote. Since the
        // error is compared whole, reading must stop at the first bad line and must not mention
        // the third.
        std::string text = std::string("wait 1\n") + c.line + "\npress \"Fire\n";
        EXPECT_FALSE(readInputScript(text, "s.txt", error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptReader, AMissingFileIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(loadInputScript("/nonexistent/dir/x.txt", error));
    EXPECT_EQ(error, "/nonexistent/dir/x.txt:0: cannot be read (No such file or directory)");
}

// A device never ends, a FIFO without a writer would wait for ever: both are refused at once.
TEST(ScriptReader, OnlyARegularFileIsRead) {
    // The process id keeps test runs going on at the same time apart. A FIFO left under this name
    // is unlinked first, because mkfifo fails on a path that exists.
    const std::string fifo = testing::TempDir() + "script_fifo_" + std::to_string(::getpid());
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The three paths are a character device, a FIFO with no writer and a directory. The whole
    // message is compared, so they must be refused for their type and not for a failed read.
    for (const std::string& path : {std::string("/dev/zero"), fifo, testing::TempDir()}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(loadInputScript(path, error));
        EXPECT_EQ(error, path + ":0: cannot be read (not a regular file)");
    }
    ::unlink(fifo.c_str());
}

// Events carry frame numbers counted from 0, and the text holds the gaps between them: 0 to 3
// gives frames 3, 3 to 7 gives frames 4, and two events on frame 3 have no gap. For a run of 20
// frames the last one is 19, so after the release on frame 9 come 10 more frames and then quit.
TEST(ReplayRecorder, WritesAScriptThatReadsBackOnTheSameFrames) {
    ReplayRecorder r;
    r.button(0, "Fire", true);
    r.axis(3, "Joystick Move X", 0.1f);
    r.click(3, "Canvas/A \"b\"\\c");
    r.drag(7, "Canvas/Stick", {1.5f, 2}, {100, -3});
    r.button(9, "Fire", false);
    EXPECT_EQ(r.text(20),
              "# recorded input: replay with --replay FILE\n"
              "press \"Fire\"\n"
              "frames 3\n"
              "axis \"Joystick Move X\" 0.100000001\n"
              "click \"Canvas/A \\\"b\\\"\\\\c\"\n"
              "frames 4\n"
              "drag \"Canvas/Stick\" 1.5 2 100 -3 0\n"
              "frames 2\n"
              "release \"Fire\"\n"
              "frames 10\n"
              "quit\n");
    std::string error;
    auto s = readInputScript(r.text(20), "rec", error);
    ASSERT_TRUE(s) << error;
    // Nine significant digits are enough to bring a float back exactly. The reader keeps doubles,
    // hence the cast before comparing. Index 2 is the axis, after the press and the first frames
    // command.
    EXPECT_EQ(static_cast<float>(s->commands[2].numbers[0]), 0.1f);  // bit for bit
    EXPECT_EQ(s->commands[3].text, "Canvas/A \"b\"\\c");
}
