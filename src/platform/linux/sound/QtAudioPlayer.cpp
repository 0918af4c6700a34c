#include "platform/linux/sound/QtAudioPlayer.h"

#include <QAudioSink>
#include <QBuffer>
#include <QTimer>
#include <QtEndian>

namespace {
constexpr int streamReleaseDelayMs = 3000;
}

struct QtAudioPlayer::Output {
    Pcm pcm;
    QBuffer buffer;
    std::unique_ptr<QAudioSink> sink;
    bool started = false;

    void makeSink()
    {
        sink.reset(); // stops the old stream, if any
        started = false;
        sink = std::make_unique<QAudioSink>(pcm.format);
        // Room for the whole sound: it is handed to the server in one go, so a busy main
        // thread cannot starve it halfway.
        sink->setBufferSize(pcm.data.size());
        QAudioSink *s = sink.get();
        // Give the stream back to the server once the sound has played out. The idle state
        // comes when the last bytes were handed over, not heard: stopping then would cut
        // off what the server still holds, so wait for that to drain.
        QObject::connect(s, &QAudioSink::stateChanged, s, [s](QAudio::State state) {
            if (state == QAudio::IdleState)
                QTimer::singleShot(streamReleaseDelayMs, s, &QAudioSink::stop);
        });
    }
};

std::optional<QtAudioPlayer::Pcm> QtAudioPlayer::parseWav(const QByteArray &wav)
{
    const auto *bytes = reinterpret_cast<const uchar *>(wav.constData());
    const qsizetype size = wav.size();
    if (size < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return std::nullopt;

    std::optional<QAudioFormat> format;
    qsizetype pos = 12;
    while (pos + 8 <= size) {
        const QByteArray id = wav.mid(pos, 4);
        const quint32 chunkSize = qFromLittleEndian<quint32>(bytes + pos + 4);
        const qsizetype body = pos + 8;
        if (qint64(chunkSize) > qint64(size - body))
            return std::nullopt;
        if (id == "fmt ") {
            if (chunkSize < 16)
                return std::nullopt;
            const quint16 audioFormat = qFromLittleEndian<quint16>(bytes + body);
            const quint16 channels = qFromLittleEndian<quint16>(bytes + body + 2);
            const quint32 rate = qFromLittleEndian<quint32>(bytes + body + 4);
            const quint16 bits = qFromLittleEndian<quint16>(bytes + body + 14);
            if (audioFormat != 1 || bits != 16 || channels < 1 || channels > 2 || rate < 1000 || rate > 384000)
                return std::nullopt;
            QAudioFormat f;
            f.setSampleRate(int(rate));
            f.setChannelCount(channels);
            f.setSampleFormat(QAudioFormat::Int16);
            format = f;
        } else if (id == "data") {
            if (!format)
                return std::nullopt;
            return Pcm{*format, wav.mid(body, qsizetype(chunkSize))};
        }
        pos = body + qsizetype(chunkSize) + (chunkSize & 1); // chunks are word-aligned
    }
    return std::nullopt;
}

QtAudioPlayer::QtAudioPlayer(Pcm pcm) : m_output(std::make_unique<Output>())
{
    m_output->pcm = std::move(pcm);
    m_output->buffer.setData(m_output->pcm.data);
    m_output->buffer.open(QIODevice::ReadOnly);
}

QtAudioPlayer::~QtAudioPlayer() = default;

void QtAudioPlayer::prepareToPlay()
{
    if (!m_output->sink)
        m_output->makeSink();
}

void QtAudioPlayer::play(float volume)
{
    // A restart gets a fresh stream: stopping and starting one sink in the same turn is
    // not reliable in every backend.
    if (!m_output->sink || m_output->started)
        m_output->makeSink();
    m_output->started = true;
    m_output->buffer.seek(0);
    m_output->sink->setVolume(qBound(0.0, double(volume), 1.0));
    m_output->sink->start(&m_output->buffer); // returns at once; the server plays it out
}
