#pragma once
// A growable byte text that grows by whole chunks, so that a long text is not built by repeated
// concatenation. One character is one byte.

#include <QByteArray>

namespace discwright {

class clsStringBuilder {
public:
    qsizetype Length() const { return length_; }
    qsizetype Capacity() const { return buffer_.size(); }
    qsizetype ChunkSize() const { return chunk_; }
    void setChunkSize(qsizetype iChunkSize) { chunk_ = qMax<qsizetype>(1, iChunkSize); }
    QByteArray ToString() const { return buffer_.left(length_); }
    // An empty text empties the buffer; any other becomes the whole content.
    void setTheString(const QByteArray& sThis);
    void Append(const QByteArray& sThis);
    void AppendByVal(QByteArray sThis) { Append(sThis); }
    // False (and nothing changed) when iIndex lies beyond the content.
    bool Insert(qsizetype iIndex, const QByteArray& sThis);
    bool InsertByVal(qsizetype iIndex, QByteArray sThis) { return Insert(iIndex, sThis); }
    // False (and nothing changed) unless the range lies inside the content.
    bool Remove(qsizetype iIndex, qsizetype lLen);
    // Position from 1 of the first occurrence at or after lStartIndex (from 1; the start when <= 0) that lies
    // inside the content; 0 when there is none.
    qsizetype Find(const QByteArray& sToFind, qsizetype lStartIndex, Qt::CaseSensitivity compare) const;
    // Gives back whole chunks of capacity while more than one lies beyond the content.
    void HeapMinimize();

private:
    QByteArray buffer_; // capacity; the bytes behind the content are spaces
    qsizetype length_ = 0;
    qsizetype chunk_ = 8192;

    void ensureCapacity(qsizetype needed);
};

} // namespace discwright
