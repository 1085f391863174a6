#pragma once
// The one way the program reads and writes tags and stream information of audio files. Every member
// forwards to one routine of the tag library (src/platform/tags); the library's state (the current file
// chosen by AUDIOAnalyzeFile, pending edits, the last error) belongs to the instance, so two instances
// never see each other's file or edits.
//
// A readable/writable property is a pair of overloads of one name: X() reads, X(value) writes.
// Texts cross as QString; "integer" results are 16-bit (qint16), "long" ones 32-bit (qint32); frame ids
// are four characters packed into a long (platform/tags/frameid.h); Index counts from 1.

#include <QByteArray>
#include <QString>
#include <memory>

namespace sonavi::platform::tags {
class TagSession;
}

namespace sonavi {

class clsAudioGenie {
public:
    clsAudioGenie();
    ~clsAudioGenie();
    clsAudioGenie(const clsAudioGenie&) = delete;
    clsAudioGenie& operator=(const clsAudioGenie&) = delete;

    // --- properties ---

    // AUDIO: the common fields of the current file, whatever tag holds them.
    QString AUDIOAlbum() const;
    void AUDIOAlbum(const QString& textString);
    QString AUDIOArtist() const;
    void AUDIOArtist(const QString& textString);
    QString AUDIOComment() const;
    void AUDIOComment(const QString& textString);
    QString AUDIOComposer() const;
    void AUDIOComposer(const QString& textString);
    QString AUDIOGenre() const;
    void AUDIOGenre(const QString& textString);
    QString AUDIOTitle() const;
    void AUDIOTitle(const QString& textString);
    QString AUDIOTrack() const;
    void AUDIOTrack(const QString& textString);
    QString AUDIOYear() const;
    void AUDIOYear(const QString& textString);

    qint32 ConfigValue(qint32 key) const;
    void ConfigValue(qint32 key, qint32 value);

    // ID3V1: fields of the ID3v1 tag; the empty text is a missing field.
    QString ID3V1Album() const;
    void ID3V1Album(const QString& textString);
    QString ID3V1Artist() const;
    void ID3V1Artist(const QString& textString);
    QString ID3V1Comment() const;
    void ID3V1Comment(const QString& textString);
    QString ID3V1Genre() const;
    void ID3V1Genre(const QString& textString);
    QString ID3V1Title() const;
    void ID3V1Title(const QString& textString);
    QString ID3V1Track() const;
    void ID3V1Track(const QString& textString);
    QString ID3V1Year() const;
    void ID3V1Year(const QString& textString);

    // ID3V2: text frames of the ID3v2 tag; the empty text is a missing frame (and writing it removes it).
    QString ID3V2Album() const; // TALB
    void ID3V2Album(const QString& NewValue);
    QString ID3V2Artist() const; // TPE1
    void ID3V2Artist(const QString& NewValue);
    QString ID3V2BeatsPerMinute() const; // TBPM
    void ID3V2BeatsPerMinute(const QString& NewValue);
    QString ID3V2Encoder() const; // TENC
    void ID3V2Encoder(const QString& NewValue);
    QString ID3V2Genre() const; // the genre by name (TCON, genre numbers resolved)
    void ID3V2Genre(const QString& textString);
    QString ID3V2Title() const; // TIT2
    void ID3V2Title(const QString& NewValue);
    QString ID3V2Track() const; // TRCK
    void ID3V2Track(const QString& NewValue);
    QString ID3V2TextFrame(qint32 frameID) const;
    void ID3V2TextFrame(qint32 frameID, const QString& textString);
    QString ID3V2Year() const; // TYER
    void ID3V2Year(const QString& NewValue);

    // OGG: items of the Vorbis comment of an Ogg Vorbis file; the empty text is a missing item (and
    // writing it removes it). Keys are matched without regard to letter case.
    QString OGGAlbum() const; // ALBUM
    void OGGAlbum(const QString& textString);
    QString OGGArtist() const; // ARTIST
    void OGGArtist(const QString& textString);
    QString OGGComment() const; // COMMENT
    void OGGComment(const QString& textString);
    QString OGGDate() const; // DATE
    void OGGDate(const QString& textString);
    QString OGGGenre() const; // GENRE
    void OGGGenre(const QString& textString);
    QString OGGTitle() const; // TITLE
    void OGGTitle(const QString& textString);
    QString OGGTrack() const; // TRACKNUMBER
    void OGGTrack(const QString& textString);
    QString OGGUserItem(const QString& ItemKey) const;
    void OGGUserItem(const QString& ItemKey, const QString& textString);

    // --- methods ---

    // AUDIOAnalyzeFile makes Filename the current file: 1 = MPEG audio, 6 = Ogg Vorbis, 0 = unreadable
    // (then AUDIOGetLastErrorText says why).
    qint16 AUDIOAnalyzeFile(const QString& Filename);
    qint16 AUDIOIsValidFormat();
    qint32 AUDIOGetBitrate();           // kbit/s
    QString AUDIOGetChannelMode();      // "Stereo", "Joint Stereo", "Dual Channel", "Mono"
    qint32 AUDIOGetChannels();
    qint32 AUDIOGetDurationMillis();
    float AUDIOGetDuration();           // seconds
    qint32 AUDIOGetFileSize();          // bytes
    qint32 AUDIOGetLastErrorNumber();
    QString AUDIOGetLastErrorText();
    QString AUDIOGetLastFile();
    QString AUDIOGetMD5Value();
    qint32 AUDIOGetSampleRate();        // Hz
    QString AUDIOGetVersion();          // "MPEG 1.0", "MPEG 2.0", "MPEG 2.5"; "0" for Ogg Vorbis
    qint16 AUDIOSaveChangesToFile(const QString& Filename); // 0 = failure
    qint16 AUDIOSaveChanges();

    QString GetAudioGenieVersion();
    QString GetMD5ValueFromFile(const QString& Filename);

    QString ID3V1GetGenreItem(qint16 number); // genre number from 0
    qint16 ID3V1GetGenres();
    QString ID3V1GetVersion();                // "1.0", "1.1"; "" without a tag
    qint16 ID3V1SaveChangesToFile(const QString& Filename); // writes the ID3v1 edits made for that file
    qint16 ID3V1SaveChanges();

    qint16 ID3V2AddComment(const QString& Language, const QString& Description, const QString& text);
    qint16 ID3V2AddLyric(const QString& Language, const QString& Description, const QString& text);
    // Refused (0) when maxLen is more than arr holds.
    qint16 ID3V2AddPictureArray(const QByteArray& arr, qint32 maxLen, const QString& Description, qint16 PictureType);
    qint16 ID3V2AddPictureFile(const QString& Filename, const QString& Description, qint16 PictureType, qint16 asLink);
    qint16 ID3V2AddUserText(const QString& Description, const QString& text);
    qint16 ID3V2DeleteAllFrames(qint32 id);
    void ID3V2DeleteComments();
    void ID3V2DeleteLyrics();
    qint16 ID3V2DeletePicture(qint16 Index);
    void ID3V2DeletePictures();
    qint16 ID3V2DeleteSelectedFrame(qint32 id, qint16 Index);
    void ID3V2DeleteUserTexts();
    qint16 ID3V2GetComments();
    QString ID3V2GetCommentDescription(qint16 Index);
    QString ID3V2GetCommentLanguage(qint16 Index);
    QString ID3V2GetComment(qint16 Index);
    // The last comment with this description; unlike a loop over the numbered ones, any count of frames.
    QString ID3V2GetLastComment(const QString& Description);
    qint16 ID3V2GetFrameCount(qint32 id);
    qint16 ID3V2GetLyrics();
    QString ID3V2GetLyricDescription(qint16 Index);
    QString ID3V2GetLyricLanguage(qint16 Index);
    QString ID3V2GetLyric(qint16 Index);
    qint16 ID3V2GetPictureCount();
    // Exactly the picture's bytes; empty when there is none.
    QByteArray ID3V2GetPictureArray(qint16 Index);
    QString ID3V2GetPictureDescription(qint16 Index);
    QString ID3V2GetPictureMime(qint16 Index);
    qint32 ID3V2GetPictureSize(qint16 Index);
    qint16 ID3V2GetPictureType(qint16 Index);
    qint16 ID3V2GetUserTexts();
    QString ID3V2GetUserTextDescription(qint16 Index);
    QString ID3V2GetUserText(qint16 Index);
    QString ID3V2GetVersion();                // "2.3", "2.4"; "" without a tag
    qint16 ID3V2SaveChangesToFile(const QString& Filename); // writes the ID3v2 edits made for that file
    qint16 ID3V2SaveChanges();

    // --- MP3 files: ID3v1 and Lyrics3, ID3v2 frames, stream information ---
    // ID3v1 beside the fields: the genre by number (255 = none; other numbers outside the table are
    // refused), presence, removal (at once, not at the next save).
    qint16 ID3V1GenreID() const;
    void ID3V1GenreID(qint16 genreID);
    qint16 ID3V1Exists();
    qint16 ID3V1RemoveTagFromFile(const QString& Filename);
    qint16 ID3V1RemoveTag();

    // LYRICS: the Lyrics3 tag before the ID3v1 tag; versions 1 and 2 are read, version 2 is written.
    QString LYRICSAlbum() const; // EAL
    void LYRICSAlbum(const QString& textString);
    QString LYRICSArtist() const; // EAR
    void LYRICSArtist(const QString& textString);
    QString LYRICSAuthor() const; // AUT
    void LYRICSAuthor(const QString& textString);
    QString LYRICSGenre() const; // GEN
    void LYRICSGenre(const QString& textString);
    QString LYRICSImageLink() const; // IMG
    void LYRICSImageLink(const QString& textString);
    QString LYRICSIndication() const; // IND
    void LYRICSIndication(const QString& textString);
    QString LYRICSInformation() const; // INF
    void LYRICSInformation(const QString& textString);
    QString LYRICSLyrics() const; // LYR
    void LYRICSLyrics(const QString& textString);
    QString LYRICSTitle() const; // ETT
    void LYRICSTitle(const QString& textString);
    qint16 LYRICSExists();
    qint32 LYRICSGetSize();          // bytes on disk, marks included
    qint32 LYRICSGetStartPosition(); // offset of "LYRICSBEGIN"
    QString LYRICSGetVersion();      // "1.00", "2.00"; "" without a tag
    qint16 LYRICSRemoveTagFromFile(const QString& Filename);
    qint16 LYRICSRemoveTag();
    qint16 LYRICSSaveChangesToFile(const QString& Filename);
    qint16 LYRICSSaveChanges();

    // Stream information; a getter of one format on a file of another answers "" or 0.
    QString AACGetBitRateType(); // "CBR", "VBR"
    QString AACGetHeaderType();  // "ADTS", "ADIF"
    QString AACGetProfile();     // "Main", "LC", "SSR", "LTP"
    qint16 MONKEYGetBits();
    float MONKEYGetCompressionRatio(); // file size to the size of the raw samples
    QString MONKEYGetCompression();    // "Fast", "Normal", "High", "Extra High", "Insane"
    qint32 MONKEYGetFrames();
    float MONKEYGetPeak(); // share of full scale; 0 when the file keeps none
    qint32 MONKEYGetSamplesPerFrame();
    qint32 MONKEYGetSamples();
    QString MPEGGetEmphasis(); // "None", "50/15 ms", "CCIT J.17"
    QString MPEGGetEncoder();  // e.g. "LAME3.100"; "" when the stream names none
    qint32 MPEGGetFramePosition();
    qint32 MPEGGetFrameSize();
    qint32 MPEGGetFrames();
    QString MPEGGetLayer();   // "Layer I" .. "Layer III"
    QString MPEGGetVersion(); // "MPEG 1", "MPEG 2", "MPEG 2.5"
    qint16 MPEGIsCopyrighted();
    qint16 MPEGIsOriginal();
    qint16 MPEGIsPadding();
    qint16 MPEGIsPrivate();
    qint16 MPEGIsProtected();
    qint16 MPEGIsVBR();
    // Set (NewValue != 0) or clear a flag in every frame of the named file; checksums are kept right,
    // a protected layer I/II stream is refused (0).
    qint16 MPEGSetCopyrighted(const QString& Filename, qint16 NewValue);
    qint16 MPEGSetOriginal(const QString& Filename, qint16 NewValue);
    qint16 MPEGSetPrivate(const QString& Filename, qint16 NewValue);
    qint32 MPPGetFrames();
    qint16 MPPGetStreamVersion();
    // ID3V2 named text and URL frames; the empty text removes the frame.
    QString ID3V2AlbumArtistSort() const; // TSO2
    void ID3V2AlbumArtistSort(const QString& NewValue);
    QString ID3V2AlbumSort() const; // TSOA
    void ID3V2AlbumSort(const QString& NewValue);
    QString ID3V2ArtistSort() const; // TSOP
    void ID3V2ArtistSort(const QString& NewValue);
    QString ID3V2ArtistURL() const; // WOAR
    void ID3V2ArtistURL(const QString& NewValue);
    QString ID3V2AudiofileURL() const; // WOAF
    void ID3V2AudiofileURL(const QString& NewValue);
    QString ID3V2AudiosourceURL() const; // WOAS
    void ID3V2AudiosourceURL(const QString& NewValue);
    QString ID3V2Category() const; // TIT1
    void ID3V2Category(const QString& NewValue);
    QString ID3V2CommercialURL() const; // WCOM
    void ID3V2CommercialURL(const QString& NewValue);
    QString ID3V2Composer() const; // TCOM
    void ID3V2Composer(const QString& NewValue);
    QString ID3V2ComposerSort() const; // TSOC
    void ID3V2ComposerSort(const QString& NewValue);
    QString ID3V2Conductor() const; // TPE3
    void ID3V2Conductor(const QString& NewValue);
    QString ID3V2ContentType() const; // TCON
    void ID3V2ContentType(const QString& NewValue);
    QString ID3V2Copyright() const; // TCOP
    void ID3V2Copyright(const QString& NewValue);
    QString ID3V2CopyrightURL() const; // WCOP
    void ID3V2CopyrightURL(const QString& NewValue);
    QString ID3V2Date() const; // TDAT
    void ID3V2Date(const QString& NewValue);
    QString ID3V2EncodingSettings() const; // TSSE
    void ID3V2EncodingSettings(const QString& NewValue);
    QString ID3V2EncodingTime() const; // TDEN
    void ID3V2EncodingTime(const QString& NewValue);
    QString ID3V2FileOwner() const; // TOWN
    void ID3V2FileOwner(const QString& NewValue);
    QString ID3V2FileType() const; // TFLT
    void ID3V2FileType(const QString& NewValue);
    QString ID3V2InetRadioName() const; // TRSN
    void ID3V2InetRadioName(const QString& NewValue);
    QString ID3V2InetRadioOwner() const; // TRSO
    void ID3V2InetRadioOwner(const QString& NewValue);
    QString ID3V2InitialKey() const; // TKEY
    void ID3V2InitialKey(const QString& NewValue);
    QString ID3V2Interpreted() const; // TPE4
    void ID3V2Interpreted(const QString& NewValue);
    QString ID3V2InvolvedPeopleList() const; // TIPL
    void ID3V2InvolvedPeopleList(const QString& NewValue);
    QString ID3V2ISRC() const; // TSRC
    void ID3V2ISRC(const QString& NewValue);
    QString ID3V2Language() const; // TLAN
    void ID3V2Language(const QString& NewValue);
    QString ID3V2Length() const; // TLEN
    void ID3V2Length(const QString& NewValue);
    QString ID3V2MediaType() const; // TMED
    void ID3V2MediaType(const QString& NewValue);
    QString ID3V2Mood() const; // TMOO
    void ID3V2Mood(const QString& NewValue);
    QString ID3V2MusicianCreditsList() const; // TMCL
    void ID3V2MusicianCreditsList(const QString& NewValue);
    QString ID3V2Orchestra() const; // TPE2
    void ID3V2Orchestra(const QString& NewValue);
    QString ID3V2OriginalAlbum() const; // TOAL
    void ID3V2OriginalAlbum(const QString& NewValue);
    QString ID3V2OriginalArtist() const; // TOPE
    void ID3V2OriginalArtist(const QString& NewValue);
    QString ID3V2OriginalFilename() const; // TOFN
    void ID3V2OriginalFilename(const QString& NewValue);
    QString ID3V2OriginalReleaseYear() const; // TORY
    void ID3V2OriginalReleaseYear(const QString& NewValue);
    QString ID3V2OriginalReleaseTime() const; // TDOR
    void ID3V2OriginalReleaseTime(const QString& NewValue);
    QString ID3V2OriginalTextwriter() const; // TOLY
    void ID3V2OriginalTextwriter(const QString& NewValue);
    QString ID3V2PartofSet() const; // TPOS
    void ID3V2PartofSet(const QString& NewValue);
    QString ID3V2PaymentURL() const; // WPAY
    void ID3V2PaymentURL(const QString& NewValue);
    QString ID3V2PlaylistDelay() const; // TDLY
    void ID3V2PlaylistDelay(const QString& NewValue);
    QString ID3V2ProducedNotice() const; // TPRO
    void ID3V2ProducedNotice(const QString& NewValue);
    QString ID3V2Publisher() const; // TPUB
    void ID3V2Publisher(const QString& NewValue);
    QString ID3V2PublisherURL() const; // WPUB
    void ID3V2PublisherURL(const QString& NewValue);
    QString ID3V2RadiostationURL() const; // WORS
    void ID3V2RadiostationURL(const QString& NewValue);
    QString ID3V2RecordingDate() const; // TRDA
    void ID3V2RecordingDate(const QString& NewValue);
    QString ID3V2RecordingTime() const; // TDRC
    void ID3V2RecordingTime(const QString& NewValue);
    QString ID3V2ReleaseTime() const; // TDRL
    void ID3V2ReleaseTime(const QString& NewValue);
    QString ID3V2Size() const; // TSIZ
    void ID3V2Size(const QString& NewValue);
    QString ID3V2Subtitle() const; // TIT3
    void ID3V2Subtitle(const QString& NewValue);
    QString ID3V2SubtitleSet() const; // TSST
    void ID3V2SubtitleSet(const QString& NewValue);
    QString ID3V2TaggingTime() const; // TDTG
    void ID3V2TaggingTime(const QString& NewValue);
    QString ID3V2TextWriter() const; // TEXT
    void ID3V2TextWriter(const QString& NewValue);
    QString ID3V2Time() const; // TIME
    void ID3V2Time(const QString& NewValue);
    QString ID3V2TitleSort() const; // TSOT
    void ID3V2TitleSort(const QString& NewValue);
    QString ID3V2URLFrame(qint32 frameID) const; // W*** frames but WXXX
    void ID3V2URLFrame(qint32 frameID, const QString& textString);
    // PCNT; negative values are refused, counts beyond the long range read as its largest value.
    qint32 ID3V2PlayCounter() const;
    void ID3V2PlayCounter(qint32 Counter);

    // ID3V2 frame kinds: synchronised lyrics ("<time> <text>" lines), user URLs, terms of use,
    // popularimeters, general objects, private frames, unique file identifiers. A byte array's length may
    // not exceed the array (refused with 0); readers copy at most maxLen bytes and answer how many.
    qint16 ID3V2AddSyncLyric(const QString& Language, const QString& Description, const QString& text,
                             qint16 ContentType, qint16 TimestampFormat);
    void ID3V2DeleteSyncLyrics();
    qint16 ID3V2GetSyncLyrics();
    qint16 ID3V2GetSyncLyricContentType(qint16 Index);
    QString ID3V2GetSyncLyricDescription(qint16 Index);
    QString ID3V2GetSyncLyricLanguage(qint16 Index);
    qint16 ID3V2GetSyncLyricTimeFormat(qint16 Index);
    QString ID3V2GetSyncLyric(qint16 Index);
    qint16 ID3V2AddUserURL(const QString& Description, const QString& URL);
    void ID3V2DeleteUserURLs();
    qint16 ID3V2GetUserURLs();
    QString ID3V2GetUserURLDescription(qint16 Index);
    QString ID3V2GetUserURL(qint16 Index);
    qint16 ID3V2AddUserFrame(const QString& Language, const QString& text);
    void ID3V2DeleteUserFrames();
    qint16 ID3V2GetUserFrames();
    QString ID3V2GetUserFrameLanguage(qint16 Index);
    QString ID3V2GetUserFrame(qint16 Index);
    qint16 ID3V2AddPopularimeter(const QString& Email, qint16 Rating, qint32 Counter);
    void ID3V2DeletePopularimeters();
    qint32 ID3V2GetPopularimeterCounter(qint16 Index);
    QString ID3V2GetPopularimeterEmail(qint16 Index);
    qint16 ID3V2GetPopularimeterRating(qint16 Index);
    qint16 ID3V2AddGeneralObject(const QByteArray& arr, qint32 maxLen, const QString& Mime, const QString& Filename,
                                 const QString& Description);
    qint32 ID3V2GetGeneralObjectData(QByteArray& arr, qint32 maxLen, qint16 Index);
    QString ID3V2GetGeneralObjectDescription(qint16 Index);
    QString ID3V2GetGeneralObjectFilename(qint16 Index);
    QString ID3V2GetGeneralObjectMime(qint16 Index);
    qint16 ID3V2AddPrivateFrame(const QByteArray& arr, qint32 Length, const QString& URL);
    qint32 ID3V2GetPrivateFrameData(QByteArray& arr, qint32 maxLen, qint16 Index);
    QString ID3V2GetPrivateFrameURL(qint16 Index);
    qint16 ID3V2AddUniqueFileIdentifier(const QByteArray& arr, qint32 Length, const QString& Owner);
    qint32 ID3V2GetUniqueFileIdentifierData(QByteArray& arr, qint32 maxLen, qint16 Index);
    QString ID3V2GetUniqueFileIdentifierOwner(qint16 Index);
    qint16 ID3V2GetPictureFile(const QString& Filename, qint16 Index); // writes the picture into Filename
    QString ID3V2GetPictureTypeText(qint16 Index);
    // Tag level: presence, size on disk, the frame ids present ("TIT2,TPE1,..."), a frame's text
    // encoding (0 Latin-1, 1 UTF-16, 2 UTF-16BE, 3 UTF-8), removal (at once).
    qint16 ID3V2Exists();
    qint32 ID3V2GetSize();
    QString ID3V2GetAllFrameIDs();
    qint16 ID3V2GetEncoding(qint32 id);
    qint16 ID3V2RemoveTagFromFile(const QString& Filename);
    qint16 ID3V2RemoveTag();

    // ID3V2 chapters (CHAP) and tables of contents (CTOC): element ids as text, times in milliseconds,
    // title TIT2 and description TIT3 embedded; sub-frames and children count from 1. A table of contents
    // that would contain itself or a child twice is refused (0 and an error text).
    qint16 ID3V2AddChapter(const QString& id, const QString& Title, const QString& Description, qint32 startTime, qint32 endTime);
    qint16 ID3V2AddChildElement(const QString& TocID, const QString& ChildID);
    qint16 ID3V2AddTableOfContent(const QString& id, const QString& Title, const QString& Description, qint16 isOrdered);
    qint16 ID3V2DeleteAddendum(const QString& id);
    qint16 ID3V2DeleteChildElement(const QString& TocID, const QString& ChildID);
    qint16 ID3V2DeleteSubFrame(const QString& id, qint16 Index);
    QString ID3V2GetAddendumTitle(const QString& id);
    QString ID3V2GetAddendumDescription(const QString& id);
    qint16 ID3V2GetAddendumType(const QString& id);
    qint16 ID3V2GetChildElements(const QString& id);
    QString ID3V2GetChildElementID(const QString& id, qint16 Index);
    qint16 ID3V2GetSubFrames(const QString& id);
    qint32 ID3V2GetSubFrameID(const QString& id, qint16 Index);
    qint16 ID3V2GetSubFrameImageType(const QString& id, qint16 Index);
    qint32 ID3V2GetSubFrameImage(QByteArray& arr, qint32 maxLen, const QString& id, qint16 Index);
    QString ID3V2GetSubFrameText(const QString& id, qint16 Index);
    QString ID3V2GetSubFrameDescription(const QString& id, qint16 Index);
    qint16 ID3V2GetSubFrameType(const QString& id, qint16 Index);
    QString ID3V2GetTOCRootID();
    qint16 ID3V2SetAddendumTitle(const QString& id, const QString& newTitle);
    qint16 ID3V2SetAddendumDescription(const QString& id, const QString& newDescription);
    qint16 ID3V2SetImageSubFrame(const QByteArray& arr, qint32 maxLen, const QString& ParentID, const QString& Description, qint16 PictureType);
    qint16 ID3V2SetTextSubFrame(const QString& ParentID, qint32 frameID, const QString& text, const QString& Description);
    qint16 ID3V2SetURLSubFrame(const QString& ParentID, qint32 frameID, const QString& text, const QString& Description);
    qint32 ID3V2GetChapterStartTime(const QString& Index);
    qint32 ID3V2GetChapterEndTime(const QString& Index);
    QString ID3V2GetPossibleCHAPID();
    QString ID3V2GetPossibleTOCID();
    bool ID3V2GetTOCIsOrdered(const QString& id);
    qint16 ID3V2SetChapterTimes(const QString& id, qint32 startTime, qint32 endTime);
    qint16 ID3V2SetTOCIsOrdered(const QString& id, qint16 status);

    // ID3V2 single frames: ownership (date as YYYYMMDD), seek offset, position synchronisation, buffer size.
    qint16 ID3V2AddOwnership(const QString& Price, const QString& dateString, const QString& Seller);
    QString ID3V2GetOwnershipPrice();
    QString ID3V2GetOwnershipDate();
    QString ID3V2GetOwnershipSeller();
    qint16 ID3V2AddSeekOffset(qint32 Counter);
    qint32 ID3V2GetSeekOffset();
    qint16 ID3V2AddPositionSynchronisation(qint16 TimestampFormat, qint32 Position);
    qint16 ID3V2GetPositionSynchronisationTimestampFormat();
    qint32 ID3V2GetPositionSynchronisationValue();
    qint16 ID3V2AddRecommendedBufferSize(qint32 BufferSize, qint16 EmbeddedInfoFlag, qint32 offset);
    qint32 ID3V2GetRecommendedBufferSizeValue();
    qint16 ID3V2GetRecommendedBufferSizeFlag();
    qint32 ID3V2GetRecommendedBufferSizeOffset();

    // --- end of the MP3 block ---

    qint16 OGGSaveChangesToFile(const QString& Filename); // writes the Vorbis comment edits made for that file
    qint16 OGGSaveChanges();

    void SetLogFile(const QString& Filename);

private:
    std::unique_ptr<platform::tags::TagSession> s_;
};

} // namespace sonavi
