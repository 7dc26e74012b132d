// The rules of sign-in without windows: the answer of "/csx.php", the form body, the update
// file, and the remembered credentials (cipher, restore rule, INI file).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "app/credentials.h"
#include "app/ini_file.h"
#include "app/sign_in.h"
#include "app/update_check.h"
#include "net/encoding.h"

namespace yz {
namespace {

// Per the cases, line breaks are removed before the split on x, the answer needs at least four
// bytes, and both the user number and the key must be non-empty; "1001\r\nxab\r\ncd\r\n" becomes
// "1001xabcd", then "1001" and "abcd".
TEST(SignInAnswer, AcceptsTwoTokensAndRefusesEverythingElse) {
    const struct {
        std::string answer;
        bool accepted;
        std::string userNo, key;
    } cases[] = {
        {"1001xabcdef", true, "1001", "abcdef"},
        {"1001xabcdefxmore", true, "1001", "abcdef"},  // further tokens ignored
        {"1001\r\nxab\r\ncd\r\n", true, "1001", "abcd"},
        {"1x2", false, "", ""},         // three bytes
        {"12\r\n\r\n", false, "", ""},  // two bytes once the line breaks are gone
        {"", false, "", ""},            // unreachable service
        {"0", false, "", ""},           // the service's refusal
        {"abcdef", false, "", ""},      // four bytes and more, but one token
        {"1001x", false, "", ""},       // no key: the trailing empty piece is no token
        {"xabcdef", false, "", ""},     // empty user number
        {"1001xxabc", false, "", ""},   // empty key between two x
    };
    for (const auto& c : cases) {
        // A refused answer leaves both userNo and accountKey empty.
        const SignInAnswer answer = InterpretSignInAnswer(c.answer);
        EXPECT_EQ(answer.accepted, c.accepted) << c.answer;
        EXPECT_EQ(answer.userNo, c.userNo) << c.answer;
        EXPECT_EQ(answer.accountKey, c.key) << c.answer;
    }
}

TEST(SignInBody, SendsTheAccountAsUtf8AndThePasswordAsTypedInGbk) {
    // Account and password both go in as GBK bytes.
    const SignInForm form{Gbk("砚舟用户"), Gbk("砚舟密码&x=1"), false};
    // The account comes out as UTF-8 while the password keeps its GBK bytes, and its "&x=1" is
    // passed through unescaped, so it reads as a further form field.
    EXPECT_EQ(SignInBody(form), "zh=砚舟用户&mm=" + Gbk("砚舟密码") + "&x=1");
}

// Only a first field of exactly 15 is current: "15 " with a space counts as a newer version, and
// any other version needs a non-empty second field as its address.
TEST(UpdateFile, OnlyVersion15IsCurrentAndANewerOneNeedsAnAddress) {
    using Kind = UpdateCheck::Kind;
    const struct {
        std::string text;
        Kind kind;
        std::string address;
    } cases[] = {
        {"15|http://h/xiazai.php", Kind::UpToDate, ""},
        {"15|", Kind::UpToDate, ""},
        {"16|http://h/new.exe", Kind::NewVersion, "http://h/new.exe"},
        {"14|http://h/old.exe|x", Kind::NewVersion, "http://h/old.exe"},  // lower counts too
        {"15 |http://h/", Kind::NewVersion, "http://h/"},
        {"", Kind::Unknown, ""},      // unreadable
        {"16", Kind::Unknown, ""},    // no address
        {"16||", Kind::Unknown, ""},  // empty address
        {"<html>404</html>", Kind::Unknown, ""},
    };
    for (const auto& c : cases) {
        // The second field is the address; fields after it are ignored.
        const UpdateCheck check = InterpretUpdateFile(c.text);
        EXPECT_EQ(check.kind, c.kind) << c.text;
        EXPECT_EQ(check.address, c.address) << c.text;
    }
}

TEST(Credentials, RoundTripWithChineseTextAndAFreshNonceEachTime) {
    // Joined in GBK, with a control byte in the password.
    const std::string plain = JoinCredentials(Gbk("砚舟用户"), Gbk("密码\x01"));
    const std::string first = EncryptCredentials(plain);
    const std::string second = EncryptCredentials(plain);
    // Two encryptions of the same text differ, so a fresh nonce is used each time.
    EXPECT_NE(first, second);
    // No NUL byte in the result, so it can stand as a text value in the INI file.
    EXPECT_EQ(first.find('\0'), std::string::npos);
    EXPECT_EQ(DecryptCredentials(first), plain);
    EXPECT_EQ(DecryptCredentials(second), plain);
}

TEST(Credentials, AnythingThatDoesNotDecryptReadsAsEmpty) {
    std::string stored = EncryptCredentials(JoinCredentials("demo", "demo123"));
    std::string flipped = stored;
    // The middle character becomes B if it was A and A otherwise, so it always changes.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    const std::string values[] = {
        "",
        "not base64 at all!",
        stored.substr(0, stored.size() - 4),  // cut short
        flipped,                              // one character changed
        "QUJDRA==",                           // decodes, but too short to carry a tag
        "demo切割demo123",                    // a value written by hand
    };
    // Each failure, from bad base64 to a broken tag, reads as the empty string rather than an
    // error.
    for (const auto& value : values) EXPECT_EQ(DecryptCredentials(value), "") << value;
}

// Per the cases, remember is true for any non-empty text, while fill also needs exactly two
// non-empty parts; an account holding 切割 makes three parts and fills nothing.
TEST(Credentials, RestoreFillsBothBoxesOnlyForExactlyTwoParts) {
    const struct {
        std::string plain;
        bool remember, fill;
        std::string account, password;
    } cases[] = {
        {JoinCredentials("demo", "demo123"), true, true, "demo", "demo123"},
        {JoinCredentials(Gbk("砚舟用户"), Gbk("砚舟密码")), true, true, Gbk("砚舟用户"),
         Gbk("砚舟密码")},
        {JoinCredentials("demo", ""), true, false, "", ""},           // empty password: one part
        {JoinCredentials(Gbk("a切割b"), "pw"), true, false, "", ""},  // three parts
        {"", false, false, "", ""},
    };
    for (const auto& c : cases) {
        const RestoredCredentials restored = RestoreCredentials(c.plain);
        // Failure output is turned into UTF-8 so the GBK cases stay readable.
        EXPECT_EQ(restored.remember, c.remember) << GbkToUtf8(c.plain);
        EXPECT_EQ(restored.fill, c.fill) << GbkToUtf8(c.plain);
        EXPECT_EQ(restored.account, c.account) << GbkToUtf8(c.plain);
        EXPECT_EQ(restored.password, c.password) << GbkToUtf8(c.plain);
    }
}

std::string ReadWhole(const std::string& path) {
    // Binary mode keeps the \r\n line ends for the exact comparison.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IniFile, WritingOneKeyKeepsTheRestOfTheFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("配置.ini").toStdString();
    // The file already has 存储 under [其它] and a [帐号密码] section without 存储.
    std::ofstream(path) << "; note\r\n[其它]\r\n存储=keep\r\n[帐号密码]\r\nfoo=1\r\n";

    // Written only into [帐号密码]; the same key under [其它] keeps its value.
    ASSERT_TRUE(WriteIniValue(path, "帐号密码", "存储", "abc"));
    // A section that does not exist yet is added to the file.
    ASSERT_TRUE(WriteIniValue(path, "新", "k", "v"));
    EXPECT_EQ(ReadIniValue(path, "帐号密码", "存储"), "abc");
    EXPECT_EQ(ReadIniValue(path, "其它", "存储"), "keep");
    EXPECT_EQ(ReadIniValue(path, "帐号密码", "foo"), "1");
    EXPECT_EQ(ReadIniValue(path, "新", "k"), "v");

    // An empty value still writes the key, as "存储=".
    ASSERT_TRUE(WriteIniValue(path, "帐号密码", "存储", ""));
    EXPECT_EQ(ReadIniValue(path, "帐号密码", "存储"), "");
    // The new key sits at the end of its section, the new section comes after a blank line, and
    // the comment line and the other section stay as they were.
    EXPECT_EQ(
        ReadWhole(path),
        "; note\r\n[其它]\r\n存储=keep\r\n[帐号密码]\r\nfoo=1\r\n存储=\r\n\r\n[新]\r\nk=v\r\n");
}

TEST(IniFile, AMissingFileSectionOrKeyReadsAsEmpty) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("配置.ini").toStdString();
    // The file does not exist yet.
    EXPECT_EQ(ReadIniValue(path, "帐号密码", "存储"), "");
    // Writing creates the file.
    ASSERT_TRUE(WriteIniValue(path, "帐号密码", "存储", "x"));
    EXPECT_EQ(ReadIniValue(path, "帐号密码", "other"), "");
    EXPECT_EQ(ReadIniValue(path, "other", "存储"), "");
}

}  // namespace
}  // namespace yz
