/*
 * Turns a WAV image into 16-bit PCM and plays it through a Qt audio sink. Parsing runs in the
 * caller's thread, while the sink and its buffer are made, used and deleted in tasks posted to the
 * audio thread. Each task holds a shared pointer to the Output, so the samples stay alive until
 * the last task is done, even when the player is gone.
 */
#include "platform/linux/QtAudioPlayer.h"

#include "platform/linux/AudioThread.h"

#include <QAudioSink>
#include <QBuffer>
#include <QtEndian>

struct QtAudioPlayer::Output {
    Pcm pcm;
    QBuffer *buffer = nullptr; // both live on the audio thread, children of its root
    QAudioSink *sink = nullptr;

    void ensure()
    {
        if (sink)
            return;
        buffer = new QBuffer(AudioThread::root());
        // The data has to be set before open, since QBuffer ignores setData while it is open.
        buffer->setData(pcm.data);
        buffer->open(QIODevice::ReadOnly);
        sink = new QAudioSink(pcm.format, AudioThread::root());
        QAudioSink *s = sink;
        // Give the stream back to the server once the sound has played out.
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [s](QAudio::State state) {
            if (state == QAudio::IdleState)
                s->stop();
        });
    }

    void release()
    {
        // The sink goes first because it may still be reading from the buffer.
        delete sink;
        delete buffer;
        sink = nullptr;
        buffer = nullptr;
    }
};

std::unique_ptr<AudioPlayer> AudioPlayer::fromWavData(const QByteArray &wavData)
{
    auto pcm = QtAudioPlayer::parseWav(wavData);
    if (!pcm)
        return nullptr;
    return std::make_unique<QtAudioPlayer>(std::move(*pcm));
}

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
        // Compared in 64 bits against the bytes left, so a huge size cannot wrap around; a chunk
        // that runs past the end rejects the whole image.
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
            // Samples that come before their format cannot be interpreted, so that order is
            // refused.
            if (!format)
                return std::nullopt;
            return Pcm{*format, wav.mid(body, qsizetype(chunkSize))};
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26, not 25.
        pos = body + qsizetype(chunkSize) + (chunkSize & 1); // chunks are word-aligned
    }
    return std::nullopt;
}

QtAudioPlayer::QtAudioPlayer(Pcm pcm)
    : m_output(std::make_shared<Output>())
{
    m_output->pcm = std::move(pcm);
}

QtAudioPlayer::~QtAudioPlayer()
{
    AudioThread::post([output = m_output] { output->release(); });
}

void QtAudioPlayer::prepareToPlay()
{
    AudioThread::post([output = m_output] { output->ensure(); });
}

void QtAudioPlayer::play(float volume)
{
    AudioThread::post([output = m_output, volume] {
        output->ensure();
        // Stopping and rewinding first makes a repeated play start the sound over from its
        // beginning.
        output->sink->stop();
        output->buffer->seek(0);
        output->sink->setVolume(qBound(0.0, double(volume), 1.0));
        output->sink->start(output->buffer);
    });
}
