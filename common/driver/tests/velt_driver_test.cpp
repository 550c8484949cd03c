/*
 * Checks that VeltDriver() returns an installed fake only while the CScopedFakeVeltDriver exists,
 * and returns the linked library before and after it.
 */
#include <gtest/gtest.h>

#include "common/driver/fake_velt_driver.h"
#include "common/testing/temp_dir.h"

namespace {

TEST(VeltDriverSelection, FakeReplacesTheLinkedLibraryWhileInstalled) {
    zem::testing::PrivateSuiteDirs dirs;
    zem::testing::ScopedEnv absent("ZEMTUVO_VCARD", "absent");
    zem::VeltDriver().Free();
    EXPECT_EQ(zem::VeltDriver().HWInit(), 0);  // the linked library, told there is no card
    {
        zem::testing::CScopedFakeVeltDriver fake;
        // Trace of the tuner reads: the first read returns 0x04 and pops it, leaving {0x00}. Later
        // reads return 0x00 and do not pop the single value left.
        fake.m_tunerStatus = {0x04, 0x00};
        EXPECT_EQ(zem::VeltDriver().HWInit(), 1);
        zem::VeltDriver().I2CWriteDWord(0xC2, 3632, 0x8E90);
        uint8_t status = 0;
        zem::VeltDriver().GetTVTunerStatusByte(&status);
        EXPECT_EQ(status, 0x04);
        zem::VeltDriver().GetTVTunerStatusByte(&status);
        zem::VeltDriver().GetTVTunerStatusByte(&status);
        EXPECT_EQ(status, 0x00);  // the last scripted value repeats
        ASSERT_EQ(fake.m_i2cWrites.size(), 1u);
        EXPECT_EQ(fake.m_i2cWrites[0], (zem::testing::CFakeVeltDriver::I2CWrite{0xC2, 3632, 0x8E90}));
    }
    // The fake's destructor has reset the test driver to nullptr, so this call reaches the linked
    // library again.
    EXPECT_EQ(zem::VeltDriver().HWInit(), 0);
}

}  // namespace
