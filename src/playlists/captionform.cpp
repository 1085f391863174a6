/*
 * Turns a caption form into its text, passing each caption function only the fields its kind uses.
 */
#include "playlists/captionform.h"

#include "playlists/playlistrows.h"

namespace sonavi {

QString captionText(int list, const CaptionForm& form, int count)
{
    switch (form.kind) {
    case CaptionForm::Bare: return playerName(list);
    case CaptionForm::Start: return startCaption(list, form.text);
    case CaptionForm::Position: return positionCaption(list, form.row, count, form.text, form.blanks);
    case CaptionForm::AudioCd: return audioCdCaption(form.blanks);
    case CaptionForm::Text: return form.text;
    }
    // Reached only when kind holds none of the five values; the caption is then empty.
    return {};
}

} // namespace sonavi
