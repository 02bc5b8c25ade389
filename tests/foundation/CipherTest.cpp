// The ciphers are checked against the openssl command, which shares no code with the library, in both
// directions: what the library encrypts openssl must decrypt, and the other way round.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/Bytes.h"
#include "foundation/Text.h"
#include "foundation/crypto/AESEncryptDecrypt.h"
#include "foundation/crypto/CipherCaps.h"
#include "foundation/crypto/RSAEncryptDecrypt.h"
#include "foundation/crypto/RandomNumberGenerator.h"

namespace VELKOR {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, for the files that openssl reads and writes.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "velkor-cipher-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string Path(std::string_view name) const { return (folder_ / name).string(); }

    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream(Path(name), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(std::string_view name) const {
        std::ifstream file(Path(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    // Runs openssl with `arguments`, which name the files by Path. False when it fails.
    [[nodiscard]] bool OpenSsl(const std::string& arguments) const {
        const std::string command = "openssl " + arguments + " 2>" + Path("errors");
        const bool succeeded = std::system(command.c_str()) == 0;
        if (!succeeded) ADD_FAILURE() << command << "\n" << Read("errors");
        return succeeded;
    }

private:
    fs::path folder_;
};

std::string Hex(std::string_view bytes) { return ToHex(AsBytes(bytes), HexCase::kLower); }

std::string FromHex(std::string_view digits) {
    std::string bytes;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

std::string ZeroPadded(std::string_view text) {
    std::string padded(text);
    padded.resize((text.size() + 15) / 16 * 16, '\0');
    return padded;
}

const char* ModeName(AesMode mode) {
    switch (mode) {
        case AesMode::kCbc: return "cbc";
        case AesMode::kOfb: return "ofb";
        default: return "ecb";
    }
}

TEST(Aes, AgreesWithOpenSslInEveryModeAndPadding) {
    const std::string key32(
        "0123456789abcdef\x00\x01\x02\x03\xFF\xFE\xFD\xFC"
        "ABCDEFGH",
        32);
    const struct {
        AesMode mode;
        AesPadding padding;
        size_t keySize;
    } cases[] = {
        {AesMode::kEcb, AesPadding::kZeros, 16}, {AesMode::kEcb, AesPadding::kZeros, 24},
        {AesMode::kEcb, AesPadding::kZeros, 32}, {AesMode::kEcb, AesPadding::kPkcs7, 16},
        {AesMode::kCbc, AesPadding::kZeros, 16}, {AesMode::kCbc, AesPadding::kZeros, 32},
        {AesMode::kCbc, AesPadding::kPkcs7, 24}, {AesMode::kOfb, AesPadding::kZeros, 16},
        {AesMode::kOfb, AesPadding::kZeros, 32},
    };
    // Empty, shorter than a block, a whole block, and longer, with a NUL and bytes above 127 inside.
    const std::string plains[] = {"", "short", "sixteen bytes!!!",
                                  std::string("[{\"id\":1}]\0\xC3\xA9", 13) + std::string(40, 'x')};

    const Scratch scratch;
    for (const auto& c : cases) {
        const std::string key = key32.substr(0, c.keySize);
        CAESEncryptDecrypt aes(c.mode, c.padding);
        aes.SetKey(key);

        const bool stream = c.mode == AesMode::kOfb;
        const bool zeros = c.padding == AesPadding::kZeros;
        std::string options =
            Format("enc -aes-%zu-%s -K %s", 8 * c.keySize, ModeName(c.mode), Hex(key).c_str());
        if (c.mode == AesMode::kCbc) options += " -iv " + ToHex(kAesCbcVector, HexCase::kLower);
        if (c.mode == AesMode::kOfb) options += " -iv " + ToHex(kAesOfbVector, HexCase::kLower);
        if (zeros) options += " -nopad";

        for (const std::string& plain : plains) {
            SCOPED_TRACE(options + " of " + std::to_string(plain.size()) + " bytes");
            // What openssl takes: the library pads with zeros itself, and a stream mode needs no padding.
            const std::string padded = zeros && !stream ? ZeroPadded(plain) : plain;

            const auto ours = aes.Encrypt(plain);
            ASSERT_TRUE(ours);
            scratch.Write("ours", *ours);
            ASSERT_TRUE(scratch.OpenSsl(options + " -d -in " + scratch.Path("ours") + " -out " +
                                        scratch.Path("plain")));
            EXPECT_EQ(scratch.Read("plain"), padded);

            scratch.Write("plain", plain.empty() ? "" : padded);
            ASSERT_TRUE(scratch.OpenSsl(options + " -in " + scratch.Path("plain") + " -out " +
                                        scratch.Path("theirs")));
            const std::string theirs = scratch.Read("theirs");
            EXPECT_EQ(theirs, *ours);
            // Zeros are not taken off again: a reader stops at the first NUL.
            EXPECT_EQ(aes.Decrypt(theirs), zeros ? padded : plain);
        }
    }
}

TEST(Aes, RefusesWhatItCannotDo) {
    CAESEncryptDecrypt aes;
    EXPECT_FALSE(aes.Encrypt("text")) << "no key";
    aes.SetKey("fifteen bytes!!");
    EXPECT_FALSE(aes.Encrypt("text"));
    aes = CAESEncryptDecrypt(AesMode::kOfb, AesPadding::kPkcs7);
    aes.SetKey(std::string(16, 'k'));
    EXPECT_FALSE(aes.Encrypt("text")) << "a stream mode has nothing to pad";

    aes = CAESEncryptDecrypt(AesMode::kCbc, AesPadding::kPkcs7);
    aes.SetKey(std::string(16, 'k'));
    EXPECT_FALSE(aes.Decrypt(std::string(16, 'x'))) << "the padding of a damaged ciphertext does not check";
    EXPECT_FALSE(aes.Decrypt(std::string(15, 'x'))) << "a ciphertext that ends inside a block";
}

TEST(Base64, SkipsNoiseOnlyWhereAsked) {
    EXPECT_EQ(CAESEncryptDecrypt::EncodeBase64(std::string(60, '\xFF')), std::string(80, '/'));
    EXPECT_EQ(CAESEncryptDecrypt::DecodeBase64("TW\nE=\n"), "Ma");
}

// A 1024-bit key pair that openssl made, with its numbers in hexadecimal.
struct OpenSslKey {
    RsaPublicKey publicKey;
    std::string privateExponent;
};

std::string HexAfter(const std::string& text, const std::string& label) {
    // openssl prints "label:" and then the number's bytes in lines of "aa:bb:..." below it.
    const std::regex number(label + ":\\s*\\n((?:\\s+[0-9a-f]{2}(?::[0-9a-f]{2})*:?\\n)+)");
    std::smatch match;
    if (!std::regex_search(text, match, number)) return {};
    std::string digits;
    for (char c : match[1].str()) {
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += static_cast<char>(std::toupper(c));
    }
    return digits.substr(digits.find_first_not_of('0'));
}

std::optional<OpenSslKey> MakeKey(const Scratch& scratch) {
    if (!scratch.OpenSsl("genrsa -out " + scratch.Path("key.pem") + " 1024") ||
        !scratch.OpenSsl("rsa -in " + scratch.Path("key.pem") + " -noout -text -out " +
                         scratch.Path("key.txt")) ||
        !scratch.OpenSsl("rsa -in " + scratch.Path("key.pem") + " -pubout -out " +
                         scratch.Path("public.pem"))) {
        return std::nullopt;
    }
    const std::string text = scratch.Read("key.txt");
    OpenSslKey key{{HexAfter(text, "modulus"), "10001"}, HexAfter(text, "privateExponent")};
    if (text.find("publicExponent: 65537") == text.npos || key.publicKey.modulus.size() != 256)
        return std::nullopt;
    return key;
}

TEST(Rsa, AgreesWithOpenSslInBothPaddings) {
    const Scratch scratch;
    const auto key = MakeKey(scratch);
    ASSERT_TRUE(key);
    const struct {
        RsaPadding padding;
        const char* openSslMode;
        size_t blockCapacity;
    } cases[] = {{RsaPadding::kPkcs1V15, "pkcs1", 117}, {RsaPadding::kOaepSha1, "oaep", 86}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.openSslMode);
        const std::string pkeyutl = Format("pkeyutl -pkeyopt rsa_padding_mode:%s ", c.openSslMode);
        const CRSAEncryptDecrypt rsa(key->publicKey, key->privateExponent, c.padding);
        const std::string sessionKey = MakeRandomBytes(32);

        const std::string salt = rsa.Encrypt(sessionKey);
        EXPECT_EQ(salt.size(), 256U);
        EXPECT_EQ(salt.find_first_not_of("0123456789ABCDEF"), salt.npos);
        EXPECT_NE(rsa.Encrypt(sessionKey), salt) << "the padding is random";
        scratch.Write("salt", FromHex(salt));
        ASSERT_TRUE(scratch.OpenSsl(pkeyutl + "-decrypt -inkey " + scratch.Path("key.pem") + " -in " +
                                    scratch.Path("salt") + " -out " + scratch.Path("plain")));
        EXPECT_EQ(scratch.Read("plain"), sessionKey);

        scratch.Write("plain", sessionKey);
        ASSERT_TRUE(scratch.OpenSsl(pkeyutl + "-encrypt -pubin -inkey " + scratch.Path("public.pem") +
                                    " -in " + scratch.Path("plain") + " -out " + scratch.Path("theirs")));
        const std::string theirs = scratch.Read("theirs");
        EXPECT_EQ(rsa.Decrypt(ToHex(AsBytes(theirs), HexCase::kUpper)), sessionKey);

        // A message that one block cannot take is cut into blocks of what one takes.
        EXPECT_EQ(rsa.Encrypt(std::string(c.blockCapacity, 'm')).size(), 256U);
        const std::string twoBlocks = rsa.Encrypt(std::string(c.blockCapacity + 1, 'm'));
        EXPECT_EQ(twoBlocks.size(), 512U);
        EXPECT_EQ(rsa.Decrypt(twoBlocks), std::string(c.blockCapacity + 1, 'm'));
    }
}

TEST(Rsa, ADeviceKeyIsTheNumberThatItsHexadecimalDigitsSpell) {
    const Scratch scratch;
    const auto key = MakeKey(scratch);
    ASSERT_TRUE(key);
    // As a device might lay a long number out, in lines.
    std::string lines;
    for (size_t at = 0; at < key->publicKey.modulus.size(); at += 64)
        lines += key->publicKey.modulus.substr(at, 64) + "\r\n";

    const std::string sessionKey = MakeRandomBytes(32);
    const auto salt = CPublicKeyEncryptor({lines, "10001"}, RsaPadding::kPkcs1V15).Encrypt(sessionKey);
    ASSERT_TRUE(salt);
    EXPECT_EQ(CRSAEncryptDecrypt(key->publicKey, key->privateExponent, RsaPadding::kPkcs1V15).Decrypt(*salt),
              sessionKey);
}

TEST(Rsa, AnInvalidDeviceKeyFailsTheEnvelope) {
    CAESEncryptDecrypt aes(kCipherAes);
    aes.SetKey(std::string(16, 'k'));
    const std::string modulus(256, 'F');
    for (const RsaPublicKey& key :
         {RsaPublicKey{"12G4", "10001"}, RsaPublicKey{"0", "3"}, RsaPublicKey{"", "3"},
          RsaPublicKey{"-" + modulus, "10001"}, RsaPublicKey{modulus, "1"}, RsaPublicKey{modulus, "-3"}}) {
        SCOPED_TRACE(key.modulus);
        EXPECT_FALSE(CPublicKeyEncryptor(key, RsaPadding::kPkcs1V15).Encrypt("session key"));
        EXPECT_FALSE(aes.EncryptAndWrap("[{}]", key)) << "no salt, so the device could not read the request";
        EXPECT_EQ(aes.GetSalt(), "");
    }
}

TEST(SecureTransmission, WrapsWithTheChosenCipherAndUnwrapsTheReply) {
    const Scratch scratch;
    const auto key = MakeKey(scratch);
    ASSERT_TRUE(key);
    const std::string sessionKey = MakeRandomBytes(kSessionKeySize);
    ASSERT_EQ(sessionKey.size(), kSessionKeySize);

    const struct {
        CipherFlags flags;
        KeyLengthSetting setting;
        const char* name;
        AesMode mode;
        RsaPadding salt;
    } cases[] = {
        {kCipherRpac | kCipherAes, KeyLengthSetting::k256, "RPAC-256", AesMode::kCbc, RsaPadding::kPkcs1V15},
        {kCipherRoae | kCipherRpac | kCipherAes, KeyLengthSetting::k128, "ROAE-128", AesMode::kEcb,
         RsaPadding::kOaepSha1},
        {kCipherAes, KeyLengthSetting::k256, "AES-128", AesMode::kEcb, RsaPadding::kPkcs1V15},
        {0, KeyLengthSetting::k192, "AES-128", AesMode::kEcb, RsaPadding::kPkcs1V15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAESEncryptDecrypt aes(c.flags);
        aes.SetKey(MakeAesKey(sessionKey, c.flags, c.setting));
        const auto parts = aes.EncryptAndWrap("[{\"method\":\"a\"}]", key->publicKey);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->cipher, c.name);

        const CRSAEncryptDecrypt device(key->publicKey, key->privateExponent, c.salt);
        EXPECT_EQ(device.Decrypt(parts->salt), aes.GetKey());
        CAESEncryptDecrypt reader(c.mode);
        reader.SetKey(aes.GetKey());
        EXPECT_STREQ(reader.Decrypt(*CAESEncryptDecrypt::DecodeBase64(parts->content))->c_str(),
                     "[{\"method\":\"a\"}]");

        // The session's later requests reuse the salt.
        const auto again = aes.EncryptAndWrap("", key->publicKey);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->salt, parts->salt);
        EXPECT_EQ(again->content, "");

        const std::string reply = *CAESEncryptDecrypt::EncodeBase64(*reader.Encrypt("[{\"result\":true}]"));
        EXPECT_STREQ(aes.UnwrapAndDecrypt(reply)->c_str(), "[{\"result\":true}]");
        EXPECT_STREQ(DecryptContent(reply, aes.GetKey(), c.flags)->c_str(), "[{\"result\":true}]");
        EXPECT_FALSE(aes.UnwrapAndDecrypt(""));
    }

    CAESEncryptDecrypt keyless(kCipherAes);
    keyless.SetKey(MakeAesKey("", kCipherAes, KeyLengthSetting::k128));
    EXPECT_FALSE(keyless.EncryptAndWrap("[{}]", key->publicKey));
}

TEST(CipherCaps, ReadsWhatTheDeviceOffers) {
    const struct {
        std::vector<std::string> ciphers;
        CipherFlags flags;
    } lists[] = {
        {{"rpac", "aes"}, kCipherRpac | kCipherAes},
        {{"ROAE", "RPAC", "AES", "", "DES"}, kCipherRoae | kCipherRpac | kCipherAes},
        {{"AES", "AES"}, kCipherAes},
        {{"AES-128", "XAES"}, 0},
    };
    for (const auto& list : lists) EXPECT_EQ(CCipherCapsParser::ParseCipherList(list.ciphers), list.flags);

    PublicKeyInfo info{"RSA", " N : C0FFEE , E:10001 ", {"RPAC"}, {"PKCS7", "zero"}};
    const auto caps = CCipherCapsParser::ParseEncryptInfo(info);
    ASSERT_TRUE(caps);
    EXPECT_EQ(caps->key.modulus, "C0FFEE");
    EXPECT_EQ(caps->key.exponent, "10001");
    EXPECT_EQ(caps->ciphers, kCipherRpac);
    EXPECT_EQ(caps->paddings, kPaddingPkcs7);
    for (const char* malformed : {"N:1,E:2,X:3", "N1,E:2", "N:1,E:2:3", ""}) {
        info.publicKey = malformed;
        EXPECT_FALSE(CCipherCapsParser::ParsePublicKeyInfo(info)) << malformed;
    }

    EXPECT_EQ(SelectPaddingForDevice(kPaddingPkcs7, 13), AesPadding::kZeros);
    EXPECT_EQ(SelectPaddingForDevice(kPaddingPkcs7, 12), AesPadding::kPkcs7);
    EXPECT_EQ(SelectAesKeyLength(kCipherRoae, KeyLengthSetting::k192), 24U);
    EXPECT_EQ(MakeAesKey("short", kCipherRoae, KeyLengthSetting::k256), "short");
}

TEST(Random, FillsWhatItIsGivenAndRefusesNothing) {
    EXPECT_FALSE(RandomNumberGenerator::GenerateBlock({}));
    EXPECT_EQ(MakeRandomBytes(0), "");
    const std::string a = MakeRandomBytes(32);
    EXPECT_EQ(a.size(), 32U);
    EXPECT_NE(a, MakeRandomBytes(32));
}

}  // namespace
}  // namespace VELKOR
