/*
 * Holds the fixed texts for the effect, dissolve-mode and transition-style choosers, where a row's
 * index is the number it stands for. kFullList keeps each effect row's image-viewer text, plus a
 * video-player text where the player words it differently. fullEffectList picks between the two
 * for the wording asked. dissolveEffectList starts from that list and overwrites a few rows.
 * FillEffectList chooses the list from the kind and the wording, and leaves the chooser with no
 * row selected, so the caller must select the setting's row afterwards.
 */
#include "EffectCatalogues.h"

#include <QComboBox>
#include <array>

namespace catalogue {
namespace {

// One effect row in both wordings. Its position in kFullList is the effect number its texts begin
// with.
struct Row {
    const char* viewer;
    const char* player; // nullptr where the video player says the same
};

// clang-format off
constexpr std::array<Row, kEffectRows> kFullList{{
    {"0 - No Effect", nullptr},
    {"1 - Left To Right", nullptr},
    {"2 - Right To Left", nullptr},
    {"3 - Top To Bottom", nullptr},
    {"4 - Bottom To Top", nullptr},
    {"5 - Horizontal Wipe In", nullptr},
    {"6 - Horizontal Wipe Out", nullptr},
    {"7 - Vertical Wipe In", nullptr},
    {"8 - Vertical Wipe Out", nullptr},
    {"9 - Slide Up", nullptr},
    {"10 - Slide Down", nullptr},
    {"11 - Push Up", nullptr},
    {"12 - Push Down", nullptr},
    {"13 - Diagonal TL-BR", nullptr},
    {"14 - Diagonal BL-TR", nullptr},
    {"15 - Diagonal TR-BL", nullptr},
    {"16 - Diagonal BR-TL", nullptr},
    {"17 - Double Diag. TL-BR", nullptr},
    {"18 - Double Diag. TR-BL", nullptr},
    {"19 - Diagonal Out TL-BR", nullptr},
    {"20 - Diagonal Out TR-BL", nullptr},
    {"21 - Diagonal Quad.", nullptr},
    {"22 - Explode", nullptr},
    {"23 - Implode", nullptr},
    {"24 - Zoom Out", nullptr},
    {"25 - Zoom In", nullptr},
    {"26 - Corners Out", nullptr},
    {"27 - Horiz. Interlace", nullptr},
    {"28 - Vert. Interlace", nullptr},
    {"29 - Horiz. Double Pass 2", nullptr},
    {"30 - Vert. Double Pass 2", nullptr},
    {"31 - Horiz. Double Pass", nullptr},
    {"32 - Vert. Double Pass", nullptr},
    {"33 - Random Lines", nullptr},
    {"34 - Horizontal Blind", nullptr},
    {"35 - Vertical Blind", nullptr},
    {"36 - Double Blind", nullptr},
    {"37 - Swirl In", nullptr},
    {"38 - Swirl Out", nullptr},
    {"39 - Random Block", nullptr},
    {"40 - Checkerboard", nullptr},
    {"41 - Vert. Double Wipe", nullptr},
    {"42 - Horiz. Double Wipe", nullptr},
    {"43 - Kaliedescope", nullptr},
    {"44 - Double Wipe Out", nullptr},
    {"45 - Double Wipe In", nullptr},
    {"46 - Vert. Squash", nullptr},
    {"47 - Vert. Pull", nullptr},
    {"48 - Horiz. Squash", nullptr},
    {"49 - Horiz. Pull", nullptr},
    {"50 - Drip", nullptr},
    {"51 - No Effect", nullptr},
    {"52 - Slide Left", nullptr},
    {"53 - Slide Right", nullptr},
    {"54 - Push Left", nullptr},
    {"55 - Push Right", nullptr},
    {"56 - Double Diag. Up", nullptr},
    {"57 - Double Diag. Down", nullptr},
    {"58 - Double Diag. Left", nullptr},
    {"59 - Double Diag. Right", nullptr},
    {"60 - Random Bars Up", nullptr},
    {"61 - Random Bars Down", nullptr},
    {"62 - Random Bars Left", nullptr},
    {"63 - Random Bars Right", nullptr},
    {"64 - Sparkle Up", nullptr},
    {"65 - Sparkle Down", nullptr},
    {"66 - Sparkle Left", nullptr},
    {"67 - Sparkle Right", nullptr},
    {"68 - Clockwise", nullptr},
    {"69 - Counterclockwise", nullptr},
    {"70 - Semicircle-RL", nullptr},
    {"71 - Semicircle-LR", nullptr},
    {"72 - Semicircle In", nullptr},
    {"73 - Semicircle Out", nullptr},
    {"74 - Double Clockwise", nullptr},
    {"75 - Circular Quad", nullptr},
    {"76 - Diagonal Slide TL-BR", nullptr},
    {"77 - Diagonal Slide TR-BL", nullptr},
    {"78 - Diagonal Slide BL-TR", nullptr},
    {"79 - Diagonal Slide BR-TL", nullptr},
    {"80 - Horiz. Double Slide", nullptr},
    {"81 - Vert. Double Slide", nullptr},
    {"82 - Rotate From Left", "82 - Rotate Left"},
    {"83 - Rotate From Right", "83 - Rotate Right"},
    {"84 - Rotate From Top", "84 - Rotate Top"},
    {"85 - Rotate From Bottom", "85 - Rotate Bottom"},
    {"86 - Horiz. Center Stretch", nullptr},
    {"87 - Vert. Center Stretch", nullptr},
    {"88 - Horiz. Center Stretch", "88 - Horiz. Stretch to Center"},
    {"89 - Vert. Stretch To Center", "89 - Vert. Stretch to Center"},
    {"90 - Blocks Top To Bottom", "90 - Blocks TB"},
    {"91 - Blocks Bottom To Top", "91 - Blocks BT"},
    {"92 - Blocks Left To Right", "92 - Blocks LR"},
    {"93 - Blocks Right To Left", "93 - Blocks RL"},
    {"94 - Growing Blind Top To Bottom", "94 - Growing Blind TB"},
    {"95 - Growing Blind Bottom To Top", "95 - Growing Blind BT"},
    {"96 - Growing Blind Left To Right", "96 - Growing Blind LR"},
    {"97 - Growing Blind Right To Left", "97 - Growing Blind RL"},
    {"98 - Roll Top To Bottom", "98 - Roll TB"},
    {"99 - Roll Bottom To Top", "99 - Roll BT"},
    {"100 - Roll Left To Right", "100 - Roll LR"},
    {"101 - Roll Right to Left", "101 - Roll RL"},
    {"102 - Double Pass Right To Left", "102 - Double Pass RL"},
    {"103 - Double Pass Left To Right", "103 - Double Pass LR"},
    {"104 - Double Pass Top To Bottom", "104 - Double Pass TB"},
    {"105 - Double Pass Bottom To Top", "105 - Double Pass B"},
    {"106 - Double Pass Horiz. Wipe In", "106 - Dbl. Pass H. Wipe In"},
    {"107 - Double Pass Horiz. Wipe Out", "107 - Dbl. Pass H. Wipe Out"},
    {"108 - Double Pass Vert. Wipe In", "108 - Dbl. Pass V. Wipe In"},
    {"109 - Double Pass Vert. Wipe Out", "109 - Dbl. Pass V. Wipe Out"},
    {"110 - Double Pass Implode", nullptr},
    {"111 - Double Pass Explode", nullptr},
    {"112 - Horiz. Interlace Slide", nullptr},
    {"113 - Vert. Interlace Slide", nullptr},
}};
// clang-format on

// Rows the dissolve list shows as "No Effect", keeping their own numbers.
constexpr std::array<int, 10> kDissolveNoEffectRows{11, 12, 24, 25, 46, 47, 48, 49, 54, 55};
// The one row whose viewer wording differs between the full list and the dissolve list.
constexpr int kRollRightToLeftRow = 101;

} // namespace

// Builds all kEffectRows rows in kFullList order. For the player wording a row takes its player
// text where there is one and the viewer text otherwise. For example, row 82 gives "82 - Rotate
// Left" for the player and "82 - Rotate From Left" for the viewer, while row 0 gives "0 - No
// Effect" for both.
QStringList fullEffectList(Wording wording)
{
    QStringList rows;
    rows.reserve(kEffectRows);
    for (const Row& row : kFullList)
        rows.append(QString::fromLatin1(wording == Wording::Player && row.player ? row.player : row.viewer));
    return rows;
}

// Starts from the full list in the same wording and replaces only the rows listed in
// kDissolveNoEffectRows. The list stays kEffectRows long, so every row keeps its index as its
// number. Each listed row must be below kEffectRows to be indexed.
QStringList dissolveEffectList(Wording wording)
{
    QStringList rows = fullEffectList(wording);
    // The row's own index fills the number, so row 24 becomes "24 - No Effect" and not "0 - No
    // Effect".
    for (const int row : kDissolveNoEffectRows)
        rows[row] = QStringLiteral("%1 - No Effect").arg(row);
    // The image viewer's dissolve list capitalises this one row differently from its full list.
    if (wording == Wording::Viewer)
        rows[kRollRightToLeftRow] = QStringLiteral("101 - Roll Right To Left");
    return rows;
}

// Four rows, indexed by dissolve mode 0 to 3.
QStringList dissolveModeList()
{
    return {QStringLiteral("0 - None"), QStringLiteral("1 - Single Pass"), QStringLiteral("2 - Double Pass"),
            QStringLiteral("3 - Triple Pass")};
}

// Seven rows, indexed by transition style 0 to 6.
QStringList transitionStyleList()
{
    return {QStringLiteral("0 - Solid"),           QStringLiteral("1 - Horizontal Line"),
            QStringLiteral("2 - Vertical Line"),   QStringLiteral("3 - Downward Diagonal"),
            QStringLiteral("4 - Upward Diagonal"), QStringLiteral("5 - Cross"),
            QStringLiteral("6 - Diagonal Cross")};
}

} // namespace catalogue

// Wand counts as the full list only with the player wording. With the viewer wording, Wand matches
// neither branch, so the chooser ends up empty, as does any kind other than 1, 2 or 3. For
// example, kind 2 with either wording gives the dissolve list, and kind 3 with Viewer gives no
// rows.
void FillEffectList(QComboBox* chooser, qint16 kind, catalogue::Wording wording)
{
    // Clearing first lets a chooser be refilled when the wanted list changes without its old rows
    // piling up. It also drops the old selection.
    chooser->clear();
    const bool fullKind = kind == Full || (kind == Wand && wording == catalogue::Wording::Player);
    if (fullKind)
        chooser->addItems(catalogue::fullEffectList(wording));
    else if (kind == Dissolve)
        chooser->addItems(catalogue::dissolveEffectList(wording));
    // Appending to an editable combo box may select the first row; the caller selects the setting's row.
    chooser->setCurrentIndex(-1);
}
