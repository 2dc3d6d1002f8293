// The deletion that ends a collection: the area it runs on is the collected read's memory
// alone, and every final code of DeleteUnchangedData means exactly one outcome, a deletion
// only on TR_DONE.
#include "readout/core/CollectDeletion.h"
#include "records/DataImage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hlminid;

namespace {

TEST(CollectDeletionTest, TheAreaIsTheReadMemoryWithoutClockAndVersion)
{
    records::DataImage image;
    for (int i = 0; i < records::DataImage::kSize; ++i)
        image.data()[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const hl::TransferAreaPtr area = CollectDeletion::Memory(image);
    ASSERT_EQ(area->size(), static_cast<std::size_t>(records::DataImage::kMemorySize));
    EXPECT_TRUE(std::equal(area->begin(), area->end(), image.data()));
}

TEST(CollectDeletionTest, OnlyADoneDeletionDeleted)
{
    using O = CollectDeletion::Outcome;
    const struct {
        int final;
        O outcome;
    } cases[] = {
        {hl::TR_DONE, O::Deleted},          {hl::TR_NOT_EMPTY, O::TerminalChanged}, {hl::TR_LINE_ERROR, O::Incomplete},
        {hl::TR_PORT_ERROR, O::Incomplete}, {hl::TR_CHECK_ERROR, O::Incomplete},    {hl::TR_CLOSE, O::Incomplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.final);
        EXPECT_EQ(CollectDeletion::OutcomeOf(c.final), c.outcome);
    }
}

} // namespace
