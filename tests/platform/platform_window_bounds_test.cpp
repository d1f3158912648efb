// Where a main window opens: its stored bounds, brought onto the screen; a
// size that fits the screen at a first start; a tile of the screen when
// KELMO_WINDOW_TILE names one, its frame included.
#include "platform/widgets/ribbon_form.h"
#include "platform/widgets/window_bounds.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelmo;

namespace {

const QRect kScreen(0, 24, 1600, 976); // a panel above

TEST(WindowBounds, ATileIsACellOfTheScreenAndNeighboursMeet) {
    struct Case {
        const char* tile;
        std::optional<QRect> bounds;
    };
    const Case cases[] = {
        {"2x1+0+0", QRect(0, 24, 800, 976)},
        {"2x2+1+1", QRect(800, 512, 800, 488)},
        {" 3x1+2+0 ", QRect(1066, 24, 534, 976)},
        {"1x1+0+0", kScreen},
        {"2x1+2+0", std::nullopt}, // no third column
        {"0x1+0+0", std::nullopt},
        {"2x1", std::nullopt},
        {"2x1+0+0+0", std::nullopt},
        {"2x1-1+0", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        EXPECT_EQ(tileBounds(c.tile, kScreen), c.bounds);
    }
    for (const int columns : {3, 7}) {
        int left = kScreen.left();
        for (int column = 0; column < columns; ++column) {
            const QRect tile = *tileBounds(QString("%1x1+%2+0").arg(columns).arg(column), kScreen);
            EXPECT_EQ(tile.left(), left);
            left = tile.right() + 1;
        }
        EXPECT_EQ(left, kScreen.right() + 1);
    }
}

TEST(WindowBounds, BoundsAreBroughtOntoTheScreen) {
    struct Case {
        QRect stored;
        QRect placed;
    };
    const Case cases[] = {
        {QRect(100, 100, 1024, 700), QRect(100, 100, 1024, 700)},
        {QRect(2500, 100, 1024, 700), QRect(576, 100, 1024, 700)}, // on a screen gone
        {QRect(-300, -50, 1024, 700), QRect(0, 24, 1024, 700)},
        {QRect(10, 10, 2560, 1400), QRect(0, 24, 1600, 976)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundsOnScreen(c.stored, kScreen), c.placed) << c.stored.x();
    EXPECT_EQ(firstBounds({1280, 800}, kScreen), QRect(160, 112, 1280, 800));
    EXPECT_EQ(firstBounds({1280, 800}, QRect(0, 0, 1024, 768)), QRect(0, 0, 1024, 768));
}

class Window : public RibbonForm {
public:
    explicit Window(const QString& store) : RibbonForm("Form1", store) {}
};

class RibbonFormBounds : public testing::Test {
protected:
    ~RibbonFormBounds() override { qunsetenv("KELMO_WINDOW_TILE"); }

    QString store() const { return QDir(folder_.path()).filePath("Usr2barV.ini"); }
    QRect screen() const { return QApplication::primaryScreen()->availableGeometry(); }
    // The outer bounds once the window is shown and has its frame.
    static QRect shownFrame(Window& window) {
        window.show();
        QApplication::processEvents();
        return window.frameGeometry();
    }

    QTemporaryDir folder_;
};

TEST_F(RibbonFormBounds, AFirstStartFitsTheScreenFrameIncluded) {
    Window window(store());
    window.loaded();
    EXPECT_EQ(shownFrame(window), firstBounds(RibbonForm::kPreferredSize, screen()));
}

TEST_F(RibbonFormBounds, StoredBoundsComeBackAndStayOnTheScreen) {
    {
        Window first(store());
        first.loaded();
        first.setGeometry(40, 30, 500, 400);
    }
    {
        Window second(store());
        second.loaded();
        EXPECT_EQ(second.geometry(), QRect(40, 30, 500, 400));
        second.setGeometry(screen().right() + 500, 30, 500, 400); // on a screen since gone
    }
    Window third(store());
    third.loaded();
    EXPECT_EQ(shownFrame(third),
              boundsOnScreen(QRect(screen().right() + 500, 30, 500, 400), screen()));
}

// The office on one computer starts each program with a tile of its own;
// it places the window whatever bounds were stored, and a wrong tile is no
// tile.
TEST_F(RibbonFormBounds, ATileGivenInTheEnvironmentPlacesTheWindow) {
    {
        Window first(store());
        first.loaded();
        first.setGeometry(40, 30, 500, 400);
    }
    qputenv("KELMO_WINDOW_TILE", "2x2+1+0");
    Window tiled(store());
    tiled.loaded();
    EXPECT_EQ(shownFrame(tiled), *tileBounds("2x2+1+0", screen()));

    qputenv("KELMO_WINDOW_TILE", "2x2+2+0");
    Window untiled(store());
    untiled.loaded();
    EXPECT_EQ(untiled.geometry(), QRect(40, 30, 500, 400));
}

// A window sized by code before it is shown keeps that size.
TEST_F(RibbonFormBounds, ASizeGivenByCodeWins) {
    Window window(store());
    window.loaded();
    window.resize(700, 500);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(700, 500));
}

} // namespace
