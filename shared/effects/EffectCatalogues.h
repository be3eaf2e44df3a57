#pragma once
#include <QString>
#include <QStringList>

class QComboBox;

// The fixed texts of the effect choosers. A row's position is the number it stands for.
namespace catalogue {

// Whose wording: the image viewer's or the video player's (they differ in rows 82..85, 88..109).
enum class Wording { Viewer, Player };

inline constexpr int kEffectRows = 114;

QStringList fullEffectList(Wording wording);
QStringList dissolveEffectList(Wording wording);
QStringList dissolveModeList();
QStringList transitionStyleList();

} // namespace catalogue

// The kind of list FillEffectList loads.
enum EffectListKind : qint16 {
    Full = 1,
    Dissolve = 2,
    Wand = 3, // the video player's request while the wand is on; the full list
};

// Empties `chooser` (and its selection) and appends the rows of `kind` in `wording`; selects nothing.
// The image viewer knows only Full and Dissolve; any other kind leaves the list empty.
void FillEffectList(QComboBox* chooser, qint16 kind, catalogue::Wording wording = catalogue::Wording::Viewer);
