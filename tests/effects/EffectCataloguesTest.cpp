/*
 * Checks the text catalogues that fill the effect choosers, letter for letter, against a table
 * kept in this test. Each of the 114 effect rows is checked in four lists: the full list and the
 * dissolve list, each in the image viewer's wording and in the player's. The dissolve lists
 * replace ten rows with "No Effect". The dissolve-mode and transition-style lists are compared
 * whole. A last test loads a prefilled, editable combo box through FillEffectList twice for each
 * case and checks that only the asked-for list remains, with no row selected.
 */
#include "EffectCatalogues.h"

#include <QComboBox>
#include <QTest>

namespace {

// One row of the expected full list; its number is both the leading figure of its text and its
// index in every list under test.
struct ExpectedRow {
    int number;
    const char* viewer;
    // The test resolves a null player text to the viewer text, so only rows whose wording differs
    // between the two programs spell out a second string.
    const char* player; // nullptr: the same text as the image viewer's
};

// The full effect list as the two programs word it.
const ExpectedRow kExpectedFull[] = {
    {0, "0 - No Effect", nullptr},
    {1, "1 - Left To Right", nullptr},
    {2, "2 - Right To Left", nullptr},
    {3, "3 - Top To Bottom", nullptr},
    {4, "4 - Bottom To Top", nullptr},
    {5, "5 - Horizontal Wipe In", nullptr},
    {6, "6 - Horizontal Wipe Out", nullptr},
    {7, "7 - Vertical Wipe In", nullptr},
    {8, "8 - Vertical Wipe Out", nullptr},
    {9, "9 - Slide Up", nullptr},
    {10, "10 - Slide Down", nullptr},
    {11, "11 - Push Up", nullptr},
    {12, "12 - Push Down", nullptr},
    {13, "13 - Diagonal TL-BR", nullptr},
    {14, "14 - Diagonal BL-TR", nullptr},
    {15, "15 - Diagonal TR-BL", nullptr},
    {16, "16 - Diagonal BR-TL", nullptr},
    {17, "17 - Double Diag. TL-BR", nullptr},
    {18, "18 - Double Diag. TR-BL", nullptr},
    {19, "19 - Diagonal Out TL-BR", nullptr},
    {20, "20 - Diagonal Out TR-BL", nullptr},
    {21, "21 - Diagonal Quad.", nullptr},
    {22, "22 - Explode", nullptr},
    {23, "23 - Implode", nullptr},
    {24, "24 - Zoom Out", nullptr},
    {25, "25 - Zoom In", nullptr},
    {26, "26 - Corners Out", nullptr},
    {27, "27 - Horiz. Interlace", nullptr},
    {28, "28 - Vert. Interlace", nullptr},
    {29, "29 - Horiz. Double Pass 2", nullptr},
    {30, "30 - Vert. Double Pass 2", nullptr},
    {31, "31 - Horiz. Double Pass", nullptr},
    {32, "32 - Vert. Double Pass", nullptr},
    {33, "33 - Random Lines", nullptr},
    {34, "34 - Horizontal Blind", nullptr},
    {35, "35 - Vertical Blind", nullptr},
    {36, "36 - Double Blind", nullptr},
    {37, "37 - Swirl In", nullptr},
    {38, "38 - Swirl Out", nullptr},
    {39, "39 - Random Block", nullptr},
    {40, "40 - Checkerboard", nullptr},
    {41, "41 - Vert. Double Wipe", nullptr},
    {42, "42 - Horiz. Double Wipe", nullptr},
    {43, "43 - Kaliedescope", nullptr},
    {44, "44 - Double Wipe Out", nullptr},
    {45, "45 - Double Wipe In", nullptr},
    {46, "46 - Vert. Squash", nullptr},
    {47, "47 - Vert. Pull", nullptr},
    {48, "48 - Horiz. Squash", nullptr},
    {49, "49 - Horiz. Pull", nullptr},
    {50, "50 - Drip", nullptr},
    {51, "51 - No Effect", nullptr},
    {52, "52 - Slide Left", nullptr},
    {53, "53 - Slide Right", nullptr},
    {54, "54 - Push Left", nullptr},
    {55, "55 - Push Right", nullptr},
    {56, "56 - Double Diag. Up", nullptr},
    {57, "57 - Double Diag. Down", nullptr},
    {58, "58 - Double Diag. Left", nullptr},
    {59, "59 - Double Diag. Right", nullptr},
    {60, "60 - Random Bars Up", nullptr},
    {61, "61 - Random Bars Down", nullptr},
    {62, "62 - Random Bars Left", nullptr},
    {63, "63 - Random Bars Right", nullptr},
    {64, "64 - Sparkle Up", nullptr},
    {65, "65 - Sparkle Down", nullptr},
    {66, "66 - Sparkle Left", nullptr},
    {67, "67 - Sparkle Right", nullptr},
    {68, "68 - Clockwise", nullptr},
    {69, "69 - Counterclockwise", nullptr},
    {70, "70 - Semicircle-RL", nullptr},
    {71, "71 - Semicircle-LR", nullptr},
    {72, "72 - Semicircle In", nullptr},
    {73, "73 - Semicircle Out", nullptr},
    {74, "74 - Double Clockwise", nullptr},
    {75, "75 - Circular Quad", nullptr},
    {76, "76 - Diagonal Slide TL-BR", nullptr},
    {77, "77 - Diagonal Slide TR-BL", nullptr},
    {78, "78 - Diagonal Slide BL-TR", nullptr},
    {79, "79 - Diagonal Slide BR-TL", nullptr},
    {80, "80 - Horiz. Double Slide", nullptr},
    {81, "81 - Vert. Double Slide", nullptr},
    {82, "82 - Rotate From Left", "82 - Rotate Left"},
    {83, "83 - Rotate From Right", "83 - Rotate Right"},
    {84, "84 - Rotate From Top", "84 - Rotate Top"},
    {85, "85 - Rotate From Bottom", "85 - Rotate Bottom"},
    {86, "86 - Horiz. Center Stretch", nullptr},
    {87, "87 - Vert. Center Stretch", nullptr},
    {88, "88 - Horiz. Center Stretch", "88 - Horiz. Stretch to Center"},
    {89, "89 - Vert. Stretch To Center", "89 - Vert. Stretch to Center"},
    {90, "90 - Blocks Top To Bottom", "90 - Blocks TB"},
    {91, "91 - Blocks Bottom To Top", "91 - Blocks BT"},
    {92, "92 - Blocks Left To Right", "92 - Blocks LR"},
    {93, "93 - Blocks Right To Left", "93 - Blocks RL"},
    {94, "94 - Growing Blind Top To Bottom", "94 - Growing Blind TB"},
    {95, "95 - Growing Blind Bottom To Top", "95 - Growing Blind BT"},
    {96, "96 - Growing Blind Left To Right", "96 - Growing Blind LR"},
    {97, "97 - Growing Blind Right To Left", "97 - Growing Blind RL"},
    {98, "98 - Roll Top To Bottom", "98 - Roll TB"},
    {99, "99 - Roll Bottom To Top", "99 - Roll BT"},
    {100, "100 - Roll Left To Right", "100 - Roll LR"},
    {101, "101 - Roll Right to Left", "101 - Roll RL"},
    {102, "102 - Double Pass Right To Left", "102 - Double Pass RL"},
    {103, "103 - Double Pass Left To Right", "103 - Double Pass LR"},
    {104, "104 - Double Pass Top To Bottom", "104 - Double Pass TB"},
    {105, "105 - Double Pass Bottom To Top", "105 - Double Pass B"},
    {106, "106 - Double Pass Horiz. Wipe In", "106 - Dbl. Pass H. Wipe In"},
    {107, "107 - Double Pass Horiz. Wipe Out", "107 - Dbl. Pass H. Wipe Out"},
    {108, "108 - Double Pass Vert. Wipe In", "108 - Dbl. Pass V. Wipe In"},
    {109, "109 - Double Pass Vert. Wipe Out", "109 - Dbl. Pass V. Wipe Out"},
    {110, "110 - Double Pass Implode", nullptr},
    {111, "111 - Double Pass Explode", nullptr},
    {112, "112 - Horiz. Interlace Slide", nullptr},
    {113, "113 - Vert. Interlace Slide", nullptr},
};

// Effect numbers whose dissolve-list row reads "N - No Effect" in both wordings instead of the
// full-list text. Row 51 is absent because its full-list text already says No Effect.
const int kDissolveNoEffectRows[] = {11, 12, 24, 25, 46, 47, 48, 49, 54, 55};

// Collects a combo box's item texts in index order, so a whole chooser compares against a
// QStringList in one QCOMPARE; an empty box gives an empty list.
QStringList rowsOf(const QComboBox& chooser)
{
    QStringList rows;
    for (int i = 0; i < chooser.count(); ++i)
        rows.append(chooser.itemText(i));
    return rows;
}

} // namespace

// Qt Test class: each private slot runs as one test case.
class EffectCataloguesTest : public QObject {
    Q_OBJECT
private slots:
    void everyRowOfBothWordingsReadsLetterForLetter()
    {
        using catalogue::Wording;
        const QStringList viewerFull = catalogue::fullEffectList(Wording::Viewer);
        const QStringList playerFull = catalogue::fullEffectList(Wording::Player);
        const QStringList viewerDissolve = catalogue::dissolveEffectList(Wording::Viewer);
        const QStringList playerDissolve = catalogue::dissolveEffectList(Wording::Player);
        // Every list holds exactly 114 rows, numbered 0 to 113, which matches the table's length
        // and keeps the indexing by row.number below in range.
        QCOMPARE(viewerFull.size(), 114);
        QCOMPARE(playerFull.size(), 114);
        QCOMPARE(viewerDissolve.size(), 114);
        QCOMPARE(playerDissolve.size(), 114);
        for (const ExpectedRow& row : kExpectedFull) {
            const QString viewer = QString::fromLatin1(row.viewer);
            const QString player = row.player ? QString::fromLatin1(row.player) : viewer;
            // Linear search of the ten dissolve exceptions; for example, row 24 (Zoom Out) is
            // expected to read "24 - No Effect" in both dissolve lists.
            const bool noEffectInDissolve =
                std::find(std::begin(kDissolveNoEffectRows), std::end(kDissolveNoEffectRows), row.number) !=
                std::end(kDissolveNoEffectRows);
            const QString dissolveNoEffect = QStringLiteral("%1 - No Effect").arg(row.number);
            QCOMPARE(viewerFull[row.number], viewer);
            QCOMPARE(playerFull[row.number], player);
            // Viewer dissolve list: a No Effect row; otherwise row 101, whose dissolve text
            // capitalises "To" ("Roll Right To Left") while the full list reads "Roll Right to
            // Left"; otherwise the full-list text.
            QCOMPARE(viewerDissolve[row.number], noEffectInDissolve  ? dissolveNoEffect
                                                 : row.number == 101 ? QStringLiteral("101 - Roll Right To Left")
                                                                     : viewer);
            // The player's dissolve list has no such exception, so its row 101 stays "101 - Roll
            // RL", as the explicit check below repeats.
            QCOMPARE(playerDissolve[row.number], noEffectInDissolve ? dissolveNoEffect : player);
        }
        // Spot checks on row 51, which already reads No Effect in the full list and therefore
        // keeps that text in the dissolve list without an entry in kDissolveNoEffectRows.
        QCOMPARE(viewerFull[51], QStringLiteral("51 - No Effect"));
        QCOMPARE(viewerDissolve[51], QStringLiteral("51 - No Effect"));
        QCOMPARE(playerDissolve[101], QStringLiteral("101 - Roll RL"));
    }

    void modesAndStylesReadLetterForLetter()
    {
        // Modes and styles have no wording variant; comparing whole lists makes an extra, missing
        // or reordered row fail.
        QCOMPARE(catalogue::dissolveModeList(),
                 QStringList({"0 - None", "1 - Single Pass", "2 - Double Pass", "3 - Triple Pass"}));
        QCOMPARE(catalogue::transitionStyleList(),
                 QStringList({"0 - Solid", "1 - Horizontal Line", "2 - Vertical Line", "3 - Downward Diagonal",
                              "4 - Upward Diagonal", "5 - Cross", "6 - Diagonal Cross"}));
    }

    void fillEffectListLoadsTheKindAskedForAndSelectsNothing()
    {
        using catalogue::Wording;
        // One call of FillEffectList: the kind as a qint16, the wording, and the exact rows the
        // box must hold afterwards.
        struct Case {
            qint16 kind;
            Wording wording;
            QStringList expected;
        };
        // Wand fills the player's full list in player wording but leaves the box empty in viewer
        // wording; kinds 0 and 7 also leave it empty.
        const Case cases[] = {
            {Full, Wording::Viewer, catalogue::fullEffectList(Wording::Viewer)},
            {Dissolve, Wording::Viewer, catalogue::dissolveEffectList(Wording::Viewer)},
            {Wand, Wording::Viewer, {}},
            {0, Wording::Viewer, {}},
            {Full, Wording::Player, catalogue::fullEffectList(Wording::Player)},
            {Dissolve, Wording::Player, catalogue::dissolveEffectList(Wording::Player)},
            {Wand, Wording::Player, catalogue::fullEffectList(Wording::Player)},
            {7, Wording::Player, {}},
        };
        for (const Case& c : cases) {
            QComboBox chooser;
            // An editable box with two leftover rows and row 1 current: the fill must drop those
            // rows and reset the selection, even where the expected list is empty.
            chooser.setEditable(true);
            chooser.addItems({"left over", "rows"});
            chooser.setCurrentIndex(1);
            // Loading twice must not double the list.
            FillEffectList(&chooser, c.kind, c.wording);
            FillEffectList(&chooser, c.kind, c.wording);
            QCOMPARE(rowsOf(chooser), c.expected);
            // -1 is QComboBox's index for no current item, so after loading, no effect is
            // preselected.
            QCOMPARE(chooser.currentIndex(), -1);
        }
    }
};

// QTEST_MAIN supplies the main that runs every private slot; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(EffectCataloguesTest)
#include "EffectCataloguesTest.moc"
