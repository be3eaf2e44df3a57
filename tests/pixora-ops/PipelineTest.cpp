/*
 * Checks loadPicture end to end on a 4×3 PNG that each test writes into its own temporary folder.
 * With default settings the picture comes back as stored and not indexed. The settings are applied
 * in order: turn, then crop on the turned picture, then colour reduction. A decode error is
 * returned in errorCode.
 */
#include "PicturePipeline.h"
#include "PixelGrid.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A 4×3 picture saved as PNG; red tells the column, green the row.
class PipelineTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The PNG is written only into a folder that was actually created.
        ASSERT_TRUE(folder_.isValid());
        QImage image(4, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixel(x, y, qRgb(10 * x, 10 * y, 0));
        path_ = folder_.filePath("grid.png");
        ASSERT_TRUE(image.save(path_));
    }
    pixora::DecodeResult load(const pixora::LoadSettings& settings) { return pixora::loadPicture(path_, settings); }

    // QTemporaryDir deletes the folder and the PNG when the fixture is destroyed.
    QTemporaryDir folder_;
    QString path_;
};

TEST_F(PipelineTest, ANewControlShowsTheFileAsItIs)
{
    const pixora::DecodeResult result = load({});
    ASSERT_EQ(result.errorCode, pixora::kImageOk);
    EXPECT_EQ(result.image.size(), QSize(4, 3));
    EXPECT_EQ(result.image.pixel(3, 2), qRgb(30, 20, 0));
    EXPECT_NE(result.image.format(), QImage::Format_Indexed8);
}

TEST_F(PipelineTest, TurnsThenCropsThenReducesColours)
{
    pixora::LoadSettings settings;
    settings.rotation = 1; // 3 wide, 4 high: pixel (x, y) comes from column y, row 2 - x
    settings.cropX = 1;
    settings.cropY = 2;
    settings.paletteType = pixora::kPaletteFixed;
    const pixora::DecodeResult result = load(settings);
    ASSERT_EQ(result.errorCode, pixora::kImageOk);
    ASSERT_EQ(result.image.format(), QImage::Format_Indexed8);
    // Kept: columns 1..2 and rows 2..3 of the turned picture, i.e. file columns 2..3 of rows 1 and 0.
    EXPECT_EQ(rowsFromImage(result.image),
              (PixelRows{{qRgb(0, 0, 0), qRgb(0, 0, 0)}, {qRgb(51, 0, 0), qRgb(51, 0, 0)}}));
}

TEST_F(PipelineTest, CropOutsideTheTurnedPictureKeepsItWhole)
{
    pixora::LoadSettings settings;
    settings.rotation = 3; // 3 wide, 4 high
    // A column of 3 lies inside the file's 4-wide picture but outside the 3-wide turned one.
    // Keeping the picture whole shows the crop is judged after the turn.
    settings.cropX = 3;
    settings.cropY = 3;
    const pixora::DecodeResult result = load(settings);
    ASSERT_EQ(result.errorCode, pixora::kImageOk);
    EXPECT_EQ(result.image.size(), QSize(3, 4));
}

TEST_F(PipelineTest, DecodeErrorsPassThrough)
{
    pixora::LoadSettings settings;
    settings.paletteType = pixora::kPaletteOptimized;
    // Even with a palette type set, the missing-file code reaches the caller unchanged.
    EXPECT_EQ(pixora::loadPicture(folder_.filePath("missing.png"), settings).errorCode, pixora::kImageFileMissing);
}

} // namespace
