/*
 * The tests check the text that an exception gives through what() and that its code and warning
 * flag survive throwing and copying. The text is made of a prefix, an optional code, the message
 * and a closing support sentence.
 */
#include "kfxcore/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string support = "\n\n Please contact Corvane support for assistance.";

TEST(Exception, DescriptionTexts) {
    // A code is padded to five digits, and 0 is a code like the others, unlike no code at all. The
    // support sentence is left out when the message already has it in the same case.
    struct {
        kfx::Exception e;
        std::string text;
    } cases[] = {
        {kfx::Exception("Divide By Zero"), "Error: Divide By Zero" + support},
        {kfx::Exception("Near coincident vertices encountered.", 10001),
         "Error:  10001: Near coincident vertices encountered." + support},
        {kfx::Exception("x", 42), "Error:  00042: x" + support},
        {kfx::Exception("x", 0), "Error:  00000: x" + support},
        {kfx::Exception("x", 120001), "Error:  120001: x" + support},
        {kfx::Exception(nullptr), "Error: Unknown exception" + support},
        {kfx::Exception("Call us. Please contact Corvane support for assistance."),
         "Error: Call us. Please contact Corvane support for assistance."},
        {kfx::Exception("please contact corvane support for assistance."),
         "Error: please contact corvane support for assistance." + support},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(c.e.what()), c.text);
        // Asking again must not add the prefix or the support sentence a second time.
        EXPECT_EQ(std::string(c.e.what()), c.text) << "second call";
    }
}

TEST(Exception, CopyKeepsCodeAndWarningAndIsAStandardError) {
    try {
        throw kfx::Exception("small area", 7, true);
    } catch (const std::runtime_error& e) {
        const auto* k = dynamic_cast<const kfx::Exception*>(&e);
        ASSERT_NE(k, nullptr);
        kfx::Exception copy(*k);
        EXPECT_EQ(copy.code(), 7);
        EXPECT_TRUE(copy.isWarning());
        EXPECT_STREQ(copy.message(), "small area");
    }
}

} // namespace
