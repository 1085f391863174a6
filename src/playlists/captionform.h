#pragma once
// What a frame caption (Label16, Label17) shows, kept by the playlists' holder: the caption's text is made
// from it and from the list's state each time either changes.

#include <QString>

namespace sonavi {

// The row and the name stay as they were written; the row count is the list's own whenever the caption is
// shown.
struct CaptionForm {
    enum Kind { Bare, Start, Position, AudioCd, Text };
    Kind kind = Bare;
    int blanks = 7; // Position and AudioCd
    int row = 0;    // Position
    QString text;   // Start and Position: the playlist's name; Text: the whole caption
};

// The caption of list (1 or 2) in the form, for a list of count rows.
QString captionText(int list, const CaptionForm& form, int count);

} // namespace sonavi
