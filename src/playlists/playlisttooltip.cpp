#include "playlists/playlisttooltip.h"

#include "archive/currentrecord.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "playlists/mixswitches.h"
#include "tags/clsAudioGenie.h"
#include "tags/tagreadbeside.h"
#include "tags/titlerating.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace sonavi {

HoverTags readHoverTags(const QString& path)
{
    clsAudioGenie tags;
    const qint16 format = tags.AUDIOAnalyzeFile(path);
    return {tags.ID3V2Album(), tags.ID3V2Year(), tags.ID3V2Genre(), titleRating(tags, format), tags.ID3V1Comment()};
}

HoverReads::HoverReads(QObject* owner)
{
    for (int n : {1, 2})
        box[n] = new TagReadBeside(owner);
}

QString hoverText(const QString& artist, const QString& title, const HoverTags& tags)
{
    return artist + QStringLiteral(" - ") + title + QStringLiteral("\n\nAlbum:          ") + tags.album
        + QStringLiteral("\nJahr:             ") + tags.year + QStringLiteral("\nStil:               ")
        + tags.genre + QStringLiteral("\nBewertung:  ") + tags.rating + QStringLiteral("\nKommentar:  ")
        + tags.comment;
}

int hoverTextHeight(const QPlainTextEdit& box)
{
    // Laid out as the box lays out its blocks, at the width of its inside (it shows no scroll bar); its style sheet
    // sets its frame once it is polished.
    box.ensurePolished();
    const QTextDocument* document = box.document();
    const qreal margin = document->documentMargin();
    const qreal width = std::max<qreal>(1, box.contentsRect().width() - 2 * margin);
    qreal height = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), box.font());
        layout.setTextOption(document->defaultTextOption());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        }
        layout.endLayout();
    }
    // The box scrolls unless a pixel is left below its bottom margin.
    return int(std::ceil(height + 2 * margin)) + 1 + box.height() - box.contentsRect().height();
}

void fitHoverBox(QPlainTextEdit& box)
{
    const int height = std::max(twipsToPixels(kHoverBoxHeight), hoverTextHeight(box));
    int top = twipsToPixels(kHoverBoxTop);
    if (const QWidget* frame = box.parentWidget())
        top = std::max(0, std::min(top, frame->height() - height));
    box.setGeometry(box.x(), top, box.width(), height);
}

void ShowPlaylistToolTip(PlaylistControls& controls, int n, const QPoint& pos)
{
    PlaylistView* list = controls.list(n);
    if (!list)
        return;
    // The mouse moves arrive at the viewport, not at the scroll area around it: the viewport is tracked,
    // so that leaving it still reaches the move handler once.
    showHoverDetails(controls, n, pos, TrackHover(list->viewport()));
}

void showHoverDetails(PlaylistControls& controls, int n, const QPoint& pos, int hover)
{
    PlaylistView* list = controls.list(n);
    if (!list)
        return;
    // List(1)'s details show in Player 2's half and the other way round.
    const int b = 3 - n;
    QPlainTextEdit* box = controls.txtToolTip[b];
    HoverReads& reads = *controls.hoverReads;
    TagReadBeside& read = *reads.box[b];
    if (hover == 1) {
        box->hide();
        reads.showWhenRead[b] = false;
        if (n == 1)
            return;
    } else if (hover == 2) {
        // A box whose row is still being read shows when its text is there, never with an older row's.
        if (read.pending())
            reads.showWhenRead[b] = true;
        else
            box->show();
    }
    int& shown = controls.ToolTipZeile[n];
    const int row = list->rowAt(pos);
    if (row == 0) {
        read.cancel();
        box->setPlainText(QString());
        shown = 0;
        return;
    }
    if (row == shown)
        return;
    shown = row;
    const std::optional<PlaylistEntry> entry = list->playlist().entry(row);
    if (!entry)
        return;
    // While an archive title is pre-listened the tags are that title's.
    QString path = entry->Pfad;
    if (controls.mixSwitches && controls.mixSwitches->preListening() && controls.archiveRecord)
        path = controls.archiveRecord->value(Field::Pfad);
    // A file that reads slowly or never costs a worker, not the window.
    read.start([readTags = reads.read, path, artist = entry->Interpret, title = entry->Titel, &controls,
                b]() -> TagReadBeside::Shown {
        const QString text = hoverText(artist, title, readTags(path));
        return [&controls, b, text] {
            QPlainTextEdit* box = controls.txtToolTip[b];
            box->setPlainText(text);
            fitHoverBox(*box);
            if (std::exchange(controls.hoverReads->showWhenRead[b], false))
                box->show();
        };
    });
}

} // namespace sonavi
