// External object actions: QLT_EXTERNOLEACTION fires the control's
// ExternOleAction event and hands back what the host left.
#include "formats/ExternAction.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "tests/QltTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// A host that records each ExternOleAction and may answer it.
struct ActionHost : RecordingEvents {
    // Holds the arguments as they reached the host, copied by value so that later changes through
    // the references do not show.
    struct Fired {
        int16_t action;
        std::string kind;
        int32_t value1, value2;
        int16_t verb;
        int32_t extra;
        std::string text;
    };
    std::vector<Fired> fired;
    // Optional reply. While it is empty the host leaves each argument as it came, which the first
    // call of the first test relies on.
    std::function<void(int16_t&, std::string&, int32_t&, int32_t&, int16_t&, int32_t&, std::string&)> answer;

    void ExternOleAction(int16_t& a, std::string& b, int32_t& c, int32_t& d, int16_t& e, int32_t& f,
                         std::string& g) override {
        // Recorded before the answer runs, because the answer writes through the same references;
        // the other way round the test would see the host's own values.
        fired.push_back({a, b, c, d, e, f, g});
        if (answer) answer(a, b, c, d, e, f, g);
    }
};

// Reads the string by its byte length, since the answer holds one byte per character and not wide
// text. A null string gives a visible marker, so it cannot be mistaken for an empty one.
std::string ActionByteText(BSTR text) {
    return text ? std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text)) : std::string("<null>");
}

class ExternActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        control_ = new CQLT32Ctrl();
        control_->SetEvents(&host_);
    }
    // The host is detached before the control is deleted, so nothing fired during destruction can
    // reach it.
    void TearDown() override {
        control_->SetEvents(nullptr);
        delete control_;
    }
    CQLT32Ctrl* control_ = nullptr;
    ActionHost host_;
};

TEST_F(ExternActionTest, TheEventCarriesTheArgumentsAndTheHostsCodeDecidesTheAnswer) {
    int32_t first = 11, second = 22, extra = 33;
    // No answer is set yet, so the action code stays 6 and the call returns 0. The last argument,
    // where the host's text would be stored, may be null.
    EXPECT_EQ(QLT_EXTERNOLEACTION(control_, 6, "QLTpic", &first, &second, 7, &extra, "file.bmp", nullptr), 0);
    ASSERT_EQ(host_.fired.size(), 1u);
    const ActionHost::Fired& f = host_.fired[0];
    EXPECT_EQ(f.action, 6);
    EXPECT_EQ(f.kind, "QLTpic");
    EXPECT_EQ(f.value1, 11);
    EXPECT_EQ(f.value2, 22);
    EXPECT_EQ(f.verb, 7);
    EXPECT_EQ(f.extra, 33);
    EXPECT_EQ(f.text, "file.bmp");

    // A negative code left by the host answers 1; the values it sets come
    // back through the pointers, its kind is dropped.
    host_.answer = [](int16_t& a, std::string& b, int32_t& c, int32_t&, int16_t&, int32_t& extraValue,
                      std::string& text) {
        a = -1;
        b = "changed";
        c = 99;
        extraValue = 5;
        text = "host text";
    };
    BSTR out = nullptr;
    // The host's -1 turns the result into 1. Its 99 reaches first through the pointer, while its 5
    // for the extra value has nowhere to go because that pointer is null.
    EXPECT_EQ(QLT_EXTERNOLEACTION(control_, 6, "QLTpic", &first, &second, 0, nullptr, nullptr, &out), 1);
    EXPECT_EQ(first, 99);
    EXPECT_EQ(ActionByteText(out), "host text");
    EXPECT_EQ(SysStringByteLen(out), 9u) << "single-byte characters";
    SysFreeString(out);
    EXPECT_EQ(host_.fired[1].text, "") << "a null text goes as an empty one";
    EXPECT_EQ(host_.fired[1].extra, 0) << "a null extra value goes as a local zero";

    // No control: nothing fired, 0.
    EXPECT_EQ(QLT_EXTERNOLEACTION(nullptr, -1, "QLTpic", &first, &second, 0, nullptr, "x", &out), 0);
    // The variable still held the string freed above, so a null here shows that the call clears it
    // even without a control.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(host_.fired.size(), 2u);
}

TEST_F(ExternActionTest, PictureActionsFlagTheirRunAndCopyTheAnswerOnlyOnZero) {
    ASSERT_NE(g_picModule.externAction, nullptr) << "the picture module registered with the first control";
    // Starts at -1, a value the flag checks below do not expect, so a 1 can only have been read
    // inside the event.
    int32_t seenFlag = -1;
    host_.answer = [&](int16_t&, std::string&, int32_t&, int32_t&, int16_t&, int32_t&, std::string& text) {
        seenFlag = g_pictureActionRunning;
        text = "answer";
    };
    int32_t a = 0, b = 0;
    char* answer = nullptr;
    EXPECT_EQ(PictureExternAction(control_, 6, "QLTpic", &a, &b, 1, nullptr, "desc", &answer), 0);
    EXPECT_EQ(seenFlag, 1);
    EXPECT_EQ(g_pictureActionRunning, 0);
    ASSERT_NE(answer, nullptr);
    EXPECT_STREQ(answer, "answer");
    // This answer is a C heap copy that the caller releases with free, unlike the BSTR of
    // QLT_EXTERNOLEACTION.
    std::free(answer);

    host_.answer = [](int16_t& code, std::string&, int32_t&, int32_t&, int16_t&, int32_t&, std::string& text) {
        code = -2;
        text = "ignored";
    };
    // A non-null marker that is never dereferenced. Finding null afterwards proves that the call
    // stored it, although the host did supply a text along with its negative code.
    answer = reinterpret_cast<char*>(1);
    EXPECT_EQ(PictureExternAction(control_, 6, "QLTpic", &a, &b, 1, nullptr, nullptr, &answer), 1);
    EXPECT_EQ(answer, nullptr);
}

}  // namespace
