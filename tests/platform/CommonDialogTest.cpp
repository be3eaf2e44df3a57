/*
 * Checks that a pipe-separated text of description and pattern pairs becomes Qt name filters:
 * semicolons turn into spaces, each extension is listed in upper case too, "*.*" becomes "*", and
 * a description with no pattern after it is dropped.
 */
#include "CommonDialog.h"

#include <gtest/gtest.h>

TEST(CommonDialog, FilterBecomesQtNameFilters)
{
    const QStringList filters = CommonDialog::qtNameFilters("ALL|*.*|BMP|*.bmp|JPEG|*.jpg;*.jif");
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters[0].toStdString(), "ALL (*)");
    EXPECT_EQ(filters[1].toStdString(), "BMP (*.bmp *.BMP)");
    EXPECT_EQ(filters[2].toStdString(), "JPEG (*.jpg *.JPG *.jif *.JIF)");
}

TEST(CommonDialog, OddFilterTextsGiveWhatTheyCan)
{
    EXPECT_TRUE(CommonDialog::qtNameFilters("").isEmpty());
    EXPECT_EQ(CommonDialog::qtNameFilters("Lonely description").size(), 0);
    EXPECT_EQ(CommonDialog::qtNameFilters("AVI|*.avi|trailing").size(), 1);
}
