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
    // Writing the text a member reads changes nothing: the frame stays as the file holds it.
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
    // TYER, else the year of the time stamp TDRC; a 2.3 tag that holds the stamp alone takes the new year there.
    // An empty year clears the whole recording date (TYER, TDAT, TIME, TRDA, every value of TDRC).
    QString ID3V2Year() const;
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
    // Writes the ID3v1 and the ID3v2 edits made for that file in one save (one copy, one rename): the file
    // then holds both old tags or both new ones, whatever stops the save. Per tag 1, or 0 with the text of
    // its failure; when the file can't be written, both fail and the file stays as it was.
    struct Id3Save {
        qint16 id3v1 = 0;
        QString id3v1Error;
        qint16 id3v2 = 0;
        QString id3v2Error;
    };
    Id3Save ID3SaveChangesToFile(const QString& Filename);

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
    // format 3 or 4, encoding 0 Latin-1, 1 UTF-16, 2 UTF-16BE, 3 UTF-8 (version 3: 0 or 1); for the next save.
    qint16 ID3V2SetFormatAndEncoding(qint16 format, qint16 encoding);
    // The tracks of a cue sheet as chapters under the table of contents "toc", in place of the chapters there.
    qint16 ID3V2ImportCueFile(const QString& Filename);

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

    // ID3V2 rarer frames: audio encryption, seek point index, commercial (logo PNG or JPEG, date YYYYMMDD),
    // encryption method, equalisation, group identification, linked information, MPEG lookup table,
    // music CD identifier, relative volume, reverb, signature, synchronised tempo, event timing codes.
    // Byte values outside 0-255 and lengths beyond the array are refused (0, and the next save fails).
    qint16 ID3V2AddAudioEncryption(const QByteArray& arr, qint32 maxLen, const QString& URL, qint16 PreviewStart, qint16 PreviewLength);
    QString ID3V2GetAudioEncryptionURL(qint16 Index);
    qint16 ID3V2GetAudioEncryptionPreviewStart(qint16 Index);
    qint16 ID3V2GetAudioEncryptionPreviewLength(qint16 Index);
    qint32 ID3V2GetAudioEncryptionData(QByteArray& arr, qint32 maxLen, qint16 Index);
    qint16 ID3V2AddAudioSeekPoint(const QByteArray& arr, qint32 maxLen, qint32 start, qint32 Length, qint16 numbers, qint16 BitsPerPoint);
    qint32 ID3V2GetAudioSeekPointStart();
    qint32 ID3V2GetAudioSeekPointLength();
    qint32 ID3V2GetAudioSeekPointNumber();
    qint32 ID3V2GetAudioSeekPointBitsPerIndexpoint();
    qint32 ID3V2GetAudioSeekPointData(QByteArray& arr, qint32 maxLen);
    qint16 ID3V2AddCommercialFrame(const QByteArray& arr, qint32 maxLen, const QString& Price, const QString& validUntil, const QString& contactUrl, qint16 receivedAs, const QString& Seller, const QString& Description);
    QString ID3V2GetCommercialFramePrice(qint16 Index);
    QString ID3V2GetCommercialFrameValidUntil(qint16 Index);
    QString ID3V2GetCommercialFrameContactURL(qint16 Index);
    qint16 ID3V2GetCommercialFrameReceivedAs(qint16 Index);
    QString ID3V2GetCommercialFrameSellerName(qint16 Index);
    QString ID3V2GetCommercialFrameDescription(qint16 Index);
    QString ID3V2GetCommercialFramePictureMime(qint16 Index);
    qint32 ID3V2GetCommercialFramePicture(QByteArray& arr, qint32 maxLen, qint16 Index);
    qint16 ID3V2AddEncryption(const QByteArray& arr, qint32 maxLen, const QString& URL, qint16 symbol);
    QString ID3V2GetEncryptionURL(qint16 Index);
    qint16 ID3V2GetEncryptionSymbol(qint16 Index);
    qint32 ID3V2GetEncryptionData(QByteArray& arr, qint32 maxLen, qint16 Index);
    qint16 ID3V2AddEqualisation(const QByteArray& arr, qint32 maxLen, qint16 Interpolationmethod, const QString& Identification);
    qint16 ID3V2GetEqualisationInterpolation(qint16 Index);
    QString ID3V2GetEqualisationIdentification(qint16 Index);
    qint16 ID3V2GetEqualisationAdjustmentBits(qint16 Index);
    qint32 ID3V2GetEqualisationData(QByteArray& arr, qint32 maxLen, qint16 Index);
    qint16 ID3V2AddGroupIdentification(const QByteArray& arr, qint32 Length, const QString& URL, qint16 symbol);
    QString ID3V2GetGroupIdentificationURL(qint16 Index);
    qint16 ID3V2GetGroupIdentificationSymbol(qint16 Index);
    qint32 ID3V2GetGroupIdentificationData(QByteArray& arr, qint32 maxLen, qint16 Index);
    qint16 ID3V2AddLinkedInformation(qint32 FrameIdentifier, const QString& URL, const QString& additionalData);
    qint32 ID3V2GetLinkedInformationFrameIdentifier(qint16 Index);
    QString ID3V2GetLinkedInformationURL(qint16 Index);
    QString ID3V2GetLinkedInformationAdditionalData(qint16 Index);
    qint16 ID3V2AddMpegLocationLookupTable(const QByteArray& arr, qint32 Length, qint32 Frames, qint32 Bytes, qint32 Milliseconds, qint16 BytesDeviation, qint16 MillisecondsDeviation);
    qint32 ID3V2GetMpegLocationLookupTableFrames();
    qint32 ID3V2GetMpegLocationLookupTableBytes();
    qint32 ID3V2GetMpegLocationLookupTableMilliseconds();
    qint32 ID3V2GetMpegLocationLookupTableBytesDeviation();
    qint32 ID3V2GetMpegLocationLookupTableMillisecondsDeviation();
    qint32 ID3V2GetMpegLocationLookupTableData(QByteArray& arr, qint32 maxLen);
    qint16 ID3V2AddMusicCdIdentifier(const QByteArray& arr, qint32 Length);
    qint32 ID3V2GetMusicCdIdentifierData(QByteArray& arr, qint32 maxLen);
    qint16 ID3V2AddRelativeVolumeAdjustment(const QByteArray& arr, qint32 Length, const QString& Identifier);
    QString ID3V2GetRelativeVolumeAdjustmentIdentifier(qint16 Index);
    qint32 ID3V2GetRelativeVolumeAdjustmentData(QByteArray& arr, qint32 maxLen, qint16 Index);
    qint16 ID3V2AddReverb(qint16 reverbLeft, qint16 reverbRight, qint16 bouncesLeft, qint16 bouncesRight, qint16 feedbackLeftToLeft, qint16 feedbackLeftToRight, qint16 feedbackRightToRight, qint16 feedbackRightToLeft, qint16 premixLeftToRight, qint16 premixRightToLeft);
    qint16 ID3V2AddSignatureFrame(const QByteArray& arr, qint32 Length, qint16 GroupSymbol);
    qint16 ID3V2GetSignatureFrameGroupSymbol(qint16 Index);
    qint32 ID3V2GetSignatureFrameData(QByteArray& arr, qint32 maxLen, qint16 Index);
    qint16 ID3V2AddSynchronizedTempo(const QByteArray& arr, qint32 Length, qint16 format);
    qint16 ID3V2GetSynchronizedTempoFormat();
    qint32 ID3V2GetSynchronizedTempoData(QByteArray& arr, qint32 maxLen);
    qint16 ID3V2AddEventTimingCodes(const QByteArray& arr, qint32 maxLen, qint16 TimestampFormat);
    qint16 ID3V2GetEventTimingCodesTimestampFormat();
    qint32 ID3V2GetEventTimingCodesData(QByteArray& arr, qint32 maxLen);
    qint16 ID3V2GetReverbLeft();
    qint16 ID3V2GetReverbRight();
    qint16 ID3V2GetReverbBouncesLeft();
    qint16 ID3V2GetReverbBouncesRight();
    qint16 ID3V2GetReverbFeedbackLeftToLeft();
    qint16 ID3V2GetReverbFeedbackLeftToRight();
    qint16 ID3V2GetReverbFeedbackRightToRight();
    qint16 ID3V2GetReverbFeedbackRightToLeft();
    qint16 ID3V2GetReverbPremixLeftToRight();
    qint16 ID3V2GetReverbPremixRightToLeft();

    // --- end of the MP3 block ---

    qint16 OGGSaveChangesToFile(const QString& Filename); // writes the Vorbis comment edits made for that file
    qint16 OGGSaveChanges();

    void SetLogFile(const QString& Filename);

    // --- APE, OGG, FLAC, MP4, WAV and WMA members beyond the ones above ---

    // OGG: more items of the Vorbis comment, and its vendor text (written by the next OGG save).
    QString OGGContact() const; // CONTACT
    void OGGContact(const QString& textString);
    QString OGGCopyright() const; // COPYRIGHT
    void OGGCopyright(const QString& textString);
    QString OGGDescription() const; // DESCRIPTION
    void OGGDescription(const QString& textString);
    QString OGGISRC() const; // ISRC
    void OGGISRC(const QString& textString);
    QString OGGLicense() const; // LICENSE
    void OGGLicense(const QString& textString);
    QString OGGLocation() const; // LOCATION
    void OGGLocation(const QString& textString);
    QString OGGOrganization() const; // ORGANIZATION
    void OGGOrganization(const QString& textString);
    QString OGGPerformer() const; // PERFORMER
    void OGGPerformer(const QString& textString);
    QString OGGVendor() const;
    void OGGVendor(const QString& textString);
    QString OGGVersion() const; // VERSION
    void OGGVersion(const QString& textString);

    qint32 OGGGetBitRateNominal();
    QString OGGGetItemKeys(); // separated by ","
    qint16 OGGRemoveTagFromFile(const QString& Filename);
    qint16 OGGRemoveTag();

    // FLAC: fields of the Vorbis comment block of a FLAC file (the property's field name in the comment),
    // its pictures and stream information.
    QString FLACAlbum() const; // ALBUM
    void FLACAlbum(const QString& textString);
    QString FLACArranger() const; // ARRANGER
    void FLACArranger(const QString& textString);
    QString FLACArtist() const; // ARTIST
    void FLACArtist(const QString& textString);
    QString FLACAuthor() const; // AUTHOR
    void FLACAuthor(const QString& textString);
    QString FLACComment() const; // COMMENT
    void FLACComment(const QString& textString);
    QString FLACComposer() const; // COMPOSER
    void FLACComposer(const QString& textString);
    QString FLACContact() const; // CONTACT
    void FLACContact(const QString& textString);
    QString FLACCopyright() const; // COPYRIGHT
    void FLACCopyright(const QString& textString);
    QString FLACDate() const; // DATE
    void FLACDate(const QString& textString);
    QString FLACDescription() const; // DESCRIPTION
    void FLACDescription(const QString& textString);
    QString FLACDiscNumber() const; // DISCNUMBER
    void FLACDiscNumber(const QString& textString);
    QString FLACEnsemble() const; // ENSEMBLE
    void FLACEnsemble(const QString& textString);
    QString FLACGenre() const; // GENRE
    void FLACGenre(const QString& textString);
    QString FLACISRC() const; // ISRC
    void FLACISRC(const QString& textString);
    QString FLACLicense() const; // LICENSE
    void FLACLicense(const QString& textString);
    QString FLACLocation() const; // LOCATION
    void FLACLocation(const QString& textString);
    QString FLACLyricist() const; // LYRICIST
    void FLACLyricist(const QString& textString);
    QString FLACOrganization() const; // ORGANIZATION
    void FLACOrganization(const QString& textString);
    QString FLACPerformer() const; // PERFORMER
    void FLACPerformer(const QString& textString);
    QString FLACPublisher() const; // PUBLISHER
    void FLACPublisher(const QString& textString);
    QString FLACTitle() const; // TITLE
    void FLACTitle(const QString& textString);
    QString FLACTrack() const; // TRACKNUMBER
    void FLACTrack(const QString& textString);
    QString FLACVersion() const; // VERSION
    void FLACVersion(const QString& textString);
    QString FLACUserItem(const QString& ItemKey) const;
    void FLACUserItem(const QString& ItemKey, const QString& textString);
    QString FLACVendor() const;
    void FLACVendor(const QString& textString);

    // Refused (0) when maxLen is negative or more than arr holds.
    qint16 FLACAddPictureArray(const QByteArray& arr, qint32 maxLen, const QString& Description, qint16 PictureType);
    qint16 FLACAddPictureFile(const QString& Filename, const QString& Description, qint16 PictureType, qint16 asLink);
    qint16 FLACDeletePicture(qint16 Index);
    void FLACDeletePictures();
    qint32 FLACGetBitsPerSample();
    float FLACGetCompressionRatio();
    QString FLACGetItemKeys(); // separated by ","
    qint32 FLACGetMaxBlockSize();
    qint32 FLACGetMaxFrameSize();
    qint32 FLACGetMinBlockSize();
    qint32 FLACGetMinFrameSize();
    qint16 FLACGetPictureCount();
    // Exactly the picture's bytes; empty when there is no such picture.
    QByteArray FLACGetPictureArray(qint16 Index);
    QString FLACGetPictureDescription(qint16 Index);
    qint16 FLACGetPictureFile(const QString& Filename, qint16 Index);
    QString FLACGetPictureMime(qint16 Index);
    qint32 FLACGetPictureSize(qint16 Index);
    qint16 FLACGetPictureType(qint16 Index);
    QString FLACGetPictureTypeText(qint16 Index);
    qint32 FLACGetSamples();
    qint16 FLACSaveChangesToFile(const QString& Filename);
    qint16 FLACSaveChanges();

    // APE: items of the APE tag of an MPEG audio file; the empty text is a missing item (and writing it
    // removes it). Keys are matched without regard to letter case.
    QString APEAlbum() const; // ALBUM
    void APEAlbum(const QString& textString);
    QString APEArtist() const; // ARTIST
    void APEArtist(const QString& textString);
    QString APEComment() const; // COMMENT
    void APEComment(const QString& textString);
    QString APECopyright() const; // COPYRIGHT
    void APECopyright(const QString& textString);
    QString APEGenre() const; // GENRE
    void APEGenre(const QString& textString);
    QString APETitle() const; // TITLE
    void APETitle(const QString& textString);
    QString APETrack() const; // TRACK
    void APETrack(const QString& textString);
    QString APEYear() const; // YEAR
    void APEYear(const QString& textString);
    QString APEUserItem(const QString& key) const;
    void APEUserItem(const QString& key, const QString& textString);

    qint16 APEExists();
    QString APEGetItemKeys(); // separated by ","
    qint32 APEGetSize();
    QString APEGetVersion(); // "1.0", "2.0"; "" without a tag
    qint16 APERemoveTagFromFile(const QString& Filename);
    qint16 APERemoveTag();
    qint16 APESaveChangesToFile(const QString& Filename);
    qint16 APESaveChanges();

    // MP4: metadata items of an MP4 audio file by atom id (frameID, "©nam" packed like an ID3v2 frame id);
    // numbers, flags and number pairs cross as text ("3/12"). The empty text removes the item.
    QString MP4Album() const; // ©alb
    void MP4Album(const QString& textString);
    QString MP4Artist() const; // ©ART
    void MP4Artist(const QString& textString);
    QString MP4Author() const; // ©aut
    void MP4Author(const QString& textString);
    QString MP4BeatsPerMinute() const; // tmpo
    void MP4BeatsPerMinute(const QString& textString);
    QString MP4CDSetNumber() const; //  dsk
    void MP4CDSetNumber(const QString& textString);
    QString MP4Comment() const; // ©cmt
    void MP4Comment(const QString& textString);
    QString MP4Compilation() const; // cpil
    void MP4Compilation(const QString& textString);
    QString MP4Composer() const; // ©wrt
    void MP4Composer(const QString& textString);
    QString MP4Copyright() const; // ©cpy
    void MP4Copyright(const QString& textString);
    QString MP4Date() const; // ©day
    void MP4Date(const QString& textString);
    QString MP4Description() const; // ©des
    void MP4Description(const QString& textString);
    QString MP4Director() const; // ©dir
    void MP4Director(const QString& textString);
    QString MP4Disclaimer() const; // ©dis
    void MP4Disclaimer(const QString& textString);
    QString MP4Encoder() const; // ©too
    void MP4Encoder(const QString& textString);
    QString MP4Genre() const;
    void MP4Genre(const QString& textString);
    QString MP4NetUrl() const; // ©url
    void MP4NetUrl(const QString& textString);
    QString MP4OriginalArtist() const; // ©ope
    void MP4OriginalArtist(const QString& textString);
    QString MP4OriginalFormat() const; // ©fmt
    void MP4OriginalFormat(const QString& textString);
    QString MP4OriginalSource() const; // ©src
    void MP4OriginalSource(const QString& textString);
    QString MP4Performer() const; // ©prf
    void MP4Performer(const QString& textString);
    QString MP4Producer() const; // ©prd
    void MP4Producer(const QString& textString);
    QString MP4Title() const; // ©nam
    void MP4Title(const QString& textString);
    QString MP4Track() const;
    void MP4Track(const QString& textString);
    QString MP4Warning() const; // ©wrn
    void MP4Warning(const QString& textString);

    void MP4DeletePictures();
    qint16 MP4DeletePicture(qint16 Index);
    // Exactly the picture's bytes; empty when there is no such picture.
    QByteArray MP4GetPictureArray(qint16 Index);
    QString MP4GetAllFrameIDs(); // separated by ","
    qint32 MP4GetPictureCount();
    qint16 MP4GetPictureFile(const QString& Filename, qint16 Index);
    qint32 MP4GetPictureSize(qint16 Index);
    // Refused (0) when maxLen is negative or more than arr holds.
    qint16 MP4AddPictureArray(const QByteArray& arr, qint32 maxLen);
    qint16 MP4AddPictureFile(const QString& Filename);
    void MP4DeleteEntries(); // every item but the pictures
    QString MP4GetPictureMime(qint16 Index);
    QString MP4GetVersion(); // brand and minor version of the file type, "M4A 512"
    qint16 MP4SaveChangesToFile(const QString& Filename);
    qint16 MP4SaveChanges();
    void MP4SetTextFrame(qint32 frameID, const QString& textString);
    QString MP4GetTextFrame(qint32 frameID);
    void MP4SetiTuneFrame(const QString& frameID, const QString& textString); // free-form iTunes entry
    QString MP4GetiTuneFrame(const QString& frameID);

    // WAV: the INFO list of a RIFF WAVE file by chunk id (frameID, "IART" packed like an ID3v2 frame id),
    // the DISP text and the format chunk's figures. The empty text removes an INFO entry.
    QString WAVArchivalLocation() const; // IARL
    void WAVArchivalLocation(const QString& textString);
    QString WAVArtist() const; // IART
    void WAVArtist(const QString& textString);
    QString WAVComissioned() const; // ICMS
    void WAVComissioned(const QString& textString);
    QString WAVComment() const; // ICMT
    void WAVComment(const QString& textString);
    QString WAVCopyright() const; // ICOP
    void WAVCopyright(const QString& textString);
    QString WAVCreationDate() const; // ICRD
    void WAVCreationDate(const QString& textString);
    QString WAVCropped() const; // ICRP
    void WAVCropped(const QString& textString);
    QString WAVDimension() const; // IDIM
    void WAVDimension(const QString& textString);
    QString WAVDisplayText() const; // the DISP chunk
    void WAVDisplayText(const QString& textString);
    QString WAVDotsPerInch() const; // IDPI
    void WAVDotsPerInch(const QString& textString);
    QString WAVEngineer() const; // IENG
    void WAVEngineer(const QString& textString);
    QString WAVGenre() const; // IGNR
    void WAVGenre(const QString& textString);
    QString WAVKeywords() const; // IKEY
    void WAVKeywords(const QString& textString);
    QString WAVLightness() const; // ILGT
    void WAVLightness(const QString& textString);
    QString WAVMedium() const; // IMED
    void WAVMedium(const QString& textString);
    QString WAVName() const; // INAM
    void WAVName(const QString& textString);
    QString WAVPaletteSetting() const; // IPLT
    void WAVPaletteSetting(const QString& textString);
    QString WAVProduct() const; // IPRD
    void WAVProduct(const QString& textString);
    QString WAVSharpness() const; // ISHP
    void WAVSharpness(const QString& textString);
    QString WAVSoftware() const; // ISFT
    void WAVSoftware(const QString& textString);
    QString WAVSourceForm() const; // ISRF
    void WAVSourceForm(const QString& textString);
    QString WAVSource() const; // ISRC
    void WAVSource(const QString& textString);
    QString WAVSubject() const; // ISBJ
    void WAVSubject(const QString& textString);
    QString WAVTechnician() const; // ITCH
    void WAVTechnician(const QString& textString);
    QString WAVTrack() const; // ITRK
    void WAVTrack(const QString& textString);
    QString WAVTextFrame(qint32 frameID) const;
    void WAVTextFrame(qint32 frameID, const QString& textString);

    qint32 WAVGetBitsPerSample();
    qint32 WAVGetBlockAlign();
    qint32 WAVGetBytesPerSecond();
    qint32 WAVGetChannels();
    qint16 WAVGetFormatID();
    QString WAVGetFormat();
    qint32 WAVGetHeaderSize(); // bytes before the audio data
    qint16 WAVSaveChanges();  // the INFO, DISP and cart-chunk edits
    qint16 WAVSaveChangesToFile(const QString& Filename);
    QString WAVGetInfoChunkIDs(); // separated by ","

    // WAV cart chunk: entries 0 (version) to 26 (tag text) as texts; the level reference as a number, a
    // post timer as usage and value ("SEG1 44100"). Another index reads as "" and makes the next WAV
    // save fail when written. Written by the WAV saves.
    QString WAVCartChunkEntry(qint32 Index) const;
    void WAVCartChunkEntry(qint32 Index, const QString& textString);
    QString WAVCartVersion() const;
    void WAVCartVersion(const QString& textString);
    QString WAVCartTitle() const;
    void WAVCartTitle(const QString& textString);
    QString WAVCartArtist() const;
    void WAVCartArtist(const QString& textString);
    QString WAVCartCutID() const;
    void WAVCartCutID(const QString& textString);
    QString WAVCartClientID() const;
    void WAVCartClientID(const QString& textString);
    QString WAVCartCategory() const;
    void WAVCartCategory(const QString& textString);
    QString WAVCartClassification() const;
    void WAVCartClassification(const QString& textString);
    QString WAVCartOutCue() const;
    void WAVCartOutCue(const QString& textString);
    QString WAVCartStartDate() const;
    void WAVCartStartDate(const QString& textString);
    QString WAVCartStartTime() const;
    void WAVCartStartTime(const QString& textString);
    QString WAVCartEndDate() const;
    void WAVCartEndDate(const QString& textString);
    QString WAVCartEndTime() const;
    void WAVCartEndTime(const QString& textString);
    QString WAVCartProducerAppID() const;
    void WAVCartProducerAppID(const QString& textString);
    QString WAVCartProducerAppVersion() const;
    void WAVCartProducerAppVersion(const QString& textString);
    QString WAVCartUserDef() const;
    void WAVCartUserDef(const QString& textString);
    QString WAVCartLevelReference() const;
    void WAVCartLevelReference(const QString& textString);
    QString WAVCartPostTimer0() const;
    void WAVCartPostTimer0(const QString& textString);
    QString WAVCartPostTimer1() const;
    void WAVCartPostTimer1(const QString& textString);
    QString WAVCartPostTimer2() const;
    void WAVCartPostTimer2(const QString& textString);
    QString WAVCartPostTimer3() const;
    void WAVCartPostTimer3(const QString& textString);
    QString WAVCartPostTimer4() const;
    void WAVCartPostTimer4(const QString& textString);
    QString WAVCartPostTimer5() const;
    void WAVCartPostTimer5(const QString& textString);
    QString WAVCartPostTimer6() const;
    void WAVCartPostTimer6(const QString& textString);
    QString WAVCartPostTimer7() const;
    void WAVCartPostTimer7(const QString& textString);
    QString WAVCartReserved() const;
    void WAVCartReserved(const QString& textString);
    QString WAVCartURL() const;
    void WAVCartURL(const QString& textString);
    QString WAVCartTagText() const;
    void WAVCartTagText(const QString& textString);

    // WMA: attributes of a Windows Media Audio file by key ("WM/Title", "WM/Author" and "WM/Description" are
    // the title, artist and description of the content description). The empty text removes the attribute.
    // The encoding settings are written through WMAEncodingtings, the part of set through WMAPartOf.
    QString WMAAlbumArtist() const; // WM/AlbumArtist
    void WMAAlbumArtist(const QString& textString);
    QString WMAAlbum() const; // WM/AlbumTitle
    void WMAAlbum(const QString& textString);
    QString WMAArtist() const; // WM/Author
    void WMAArtist(const QString& textString);
    QString WMAAuthorURL() const; // WM/AuthorURL
    void WMAAuthorURL(const QString& textString);
    QString WMABeatsPerMinute() const; // WM/BeatsPerMinute
    void WMABeatsPerMinute(const QString& textString);
    QString WMACategory() const; // WM/Category
    void WMACategory(const QString& textString);
    QString WMAComment() const; // WM/Description
    void WMAComment(const QString& textString);
    QString WMAComposer() const; // WM/Composer
    void WMAComposer(const QString& textString);
    QString WMAConductor() const; // WM/Conductor
    void WMAConductor(const QString& textString);
    QString WMAContentGroupDescription() const; // WM/ContentGroupDescription
    void WMAContentGroupDescription(const QString& textString);
    QString WMACopyright() const; // WM/ProviderCopyright
    void WMACopyright(const QString& textString);
    QString WMADistributor() const; // WM/ContentDistributor
    void WMADistributor(const QString& textString);
    QString WMAEncodedBy() const; // WM/EncodedBy
    void WMAEncodedBy(const QString& textString);
    QString WMAEncodingSettings() const; // WM/EncodingSettings
    void WMAEncodingtings(const QString& textString);
    QString WMAEncodingTime() const; // WM/EncodingTime
    void WMAEncodingTime(const QString& textString);
    QString WMAGenre() const; // WM/Genre
    void WMAGenre(const QString& textString);
    QString WMAISRC() const; // WM/ISRC
    void WMAISRC(const QString& textString);
    QString WMAInitialKey() const; // WM/InitialKey
    void WMAInitialKey(const QString& textString);
    QString WMALanguage() const; // WM/Language
    void WMALanguage(const QString& textString);
    QString WMALyrics() const; // WM/Lyrics
    void WMALyrics(const QString& textString);
    QString WMAMood() const; // WM/Mood
    void WMAMood(const QString& textString);
    QString WMAParentalRating() const; // WM/ParentalRating
    void WMAParentalRating(const QString& textString);
    QString WMAPartOfSet() const; // WM/PartOfSet
    void WMAPartOf(const QString& textString);
    QString WMAPeriod() const; // WM/Period
    void WMAPeriod(const QString& textString);
    QString WMAProducer() const; // WM/Producer
    void WMAProducer(const QString& textString);
    QString WMAPromotionURL() const; // WM/PromotionURL
    void WMAPromotionURL(const QString& textString);
    QString WMAProvider() const; // WM/Provider
    void WMAProvider(const QString& textString);
    QString WMAPublisher() const; // WM/Publisher
    void WMAPublisher(const QString& textString);
    QString WMAProviderRating() const; // WM/ProviderRating
    void WMAProviderRating(const QString& textString);
    QString WMATitle() const; // WM/Title
    void WMATitle(const QString& textString);
    QString WMAToolName() const; // WM/ToolName
    void WMAToolName(const QString& textString);
    QString WMAToolVersion() const; // WM/ToolVersion
    void WMAToolVersion(const QString& textString);
    QString WMATrackNumber() const; // WM/TrackNumber
    void WMATrackNumber(const QString& textString);
    QString WMAUserWebURL() const; // WM/UserWebURL
    void WMAUserWebURL(const QString& textString);
    QString WMAWriter() const; // WM/Writer
    void WMAWriter(const QString& textString);
    QString WMAYear() const; // WM/Year
    void WMAYear(const QString& textString);
    QString WMAUserItem(const QString& ItemKey) const;
    void WMAUserItem(const QString& ItemKey, const QString& textString);

    qint16 WMADeletePicture(qint16 Index);
    void WMADeletePictures();
    QString WMAGetItemKeys(); // separated by ","
    // Exactly the picture's bytes; empty when there is no such picture.
    QByteArray WMAGetPictureArray(qint16 Index);
    QString WMAGetPictureDescription(qint16 Index);
    QString WMAGetPictureMime(qint16 Index);
    qint32 WMAGetPictureSize(qint16 Index);
    qint16 WMAGetPictureType(qint16 Index);
    qint16 WMAGetPictureFile(const QString& Filename, qint16 Index);
    qint16 WMAGetPictureCount();
    qint16 WMAIsVBR();
    qint16 WMASaveChangesToFile(const QString& Filename);
    qint16 WMASaveChanges();
    // Refused (0) when maxLen is negative or more than arr holds; pictures are added after the others.
    qint16 WMAAddPictureArray(const QByteArray& arr, qint32 maxLen, const QString& Description, qint16 PictureType,
                              qint16 Index);
    qint16 WMAAddPictureFile(const QString& Filename, const QString& Description, qint16 PictureType, qint16 Index);

private:
    std::unique_ptr<platform::tags::TagSession> s_;
};

} // namespace sonavi
