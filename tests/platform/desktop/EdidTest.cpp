/*
 * Runs ParseEdid over readable and damaged blobs and compares the whole result, nullopt meaning
 * refused. The variants come from two 128-byte samples with changed bytes or a changed length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/Edid.h"
#include "support/EdidSamples.h"

using edid_samples::Dell;
using edid_samples::Gsm;
using platform::desktop::Edid;
using platform::desktop::ParseEdid;

namespace {

std::vector<std::uint8_t> Changed(std::vector<std::uint8_t> blob, std::size_t at,
                                  std::uint8_t value, bool fixChecksum) {
    blob[at] = value;
    if (fixChecksum) {
        unsigned sum = 0;
        for (std::size_t i = 0; i < 127; ++i) {
            sum += blob[i];
        }
        // The 128 bytes of an EDID block must sum to 0 modulo 256, so the last byte makes up the
        // difference: a sum of 300 leaves 44 and gives 212. When nothing is left over, the cast
        // turns 256 into 0.
        blob[127] = static_cast<std::uint8_t>(256 - sum % 256);
    }
    return blob;
}

}  // namespace

TEST(ParseEdid, ReadsNamesAndSizeAndRefusesWhatIsNotAnEdid) {
    ASSERT_EQ(Gsm.size(), 128u);
    ASSERT_EQ(Dell.size(), 128u);
    std::vector<std::uint8_t> withExtension = Gsm;
    withExtension.resize(256, 0x5a);
    std::vector<std::uint8_t> cut = Gsm;
    cut.pop_back();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> blob;
        std::optional<Edid> read;
    };
    // Where a case is about another rule, the checksum is made to match again, so it cannot be
    // what causes the refusal. Of two nested changes only the outer one needs this, as it sums the
    // bytes as they finally stand.
    const Case cases[] = {
        {"size from the detailed timing", Gsm, Edid{"GSM", 23423, 16892841, 598, 336}},
        {"size from the basic parameters", Dell, Edid{"DEL", 41124, 0, 520, 320}},
        {"an extension block after the base", withExtension,
         Edid{"GSM", 23423, 16892841, 598, 336}},
        {"no size at all (a projector)", Changed(Changed(Dell, 21, 0, false), 22, 0, true),
         Edid{"DEL", 41124, 0, 0, 0}},
        {"an aspect ratio in place of a size", Changed(Dell, 22, 0, true),
         Edid{"DEL", 41124, 0, 0, 0}},
        {"short", cut, std::nullopt},
        {"empty", {}, std::nullopt},
        {"a bad checksum", Changed(Gsm, 12, 0xaa, false), std::nullopt},
        {"no header", Changed(Gsm, 1, 0xfe, true), std::nullopt},
        {"a vendor letter out of range", Changed(Gsm, 9, 0x60, true), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseEdid(c.blob), c.read);
    }
}
