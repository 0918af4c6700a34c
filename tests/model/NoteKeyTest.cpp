/*
 * Checks that a note key holds upper-case, hyphenated UUID text as a QUuid and keeps other text as
 * it is. A null text member marks the first form. Both forms must give back the exact text they
 * were made from, and compare with text held as UTF-16, UTF-8 or Latin-1.
 */
#include "model/NoteKey.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(NoteKeyTest, OnlyTheStoresOwnUuidTextIsHeldAsAUuidAndEveryKeyReadsBackAsItWas)
{
    const QString canonical = QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD");
    const NoteKey uuid = NoteKey::of(canonical);
    EXPECT_TRUE(uuid.text.isNull());
    EXPECT_EQ(uuid.uuid, QUuid::fromString(canonical));
    EXPECT_EQ(uuid.toString(), canonical);
    EXPECT_EQ(NoteKey::of(QUtf8StringView("0A1B2C3D-0000-4000-8000-00000000ABCD")), uuid); // as the store reads it

    // The first two name the same UUID as the canonical text, so holding them as a QUuid would
    // lose their case or braces and make them equal to it. The next two have a G for a hex digit
    // and a 0 for a hyphen.
    const QStringList odd{QStringLiteral("0a1b2c3d-0000-4000-8000-00000000abcd"),
                          QStringLiteral("{0A1B2C3D-0000-4000-8000-00000000ABCD}"),
                          QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCG"),
                          QStringLiteral("0A1B2C3D00000-4000-8000-00000000ABCD"),
                          QStringLiteral("note-a"),
                          QString()};
    for (const QString &key : odd) {
        const NoteKey k = NoteKey::of(key);
        // This holds for the null QString too: its text must be empty but not null, or the key
        // would pass for a UUID.
        EXPECT_FALSE(k.text.isNull()) << key.toStdString();
        EXPECT_EQ(k.toString(), key) << key.toStdString();
        EXPECT_NE(k, uuid) << key.toStdString();
    }
    EXPECT_NE(NoteKey::of(QStringLiteral("note-a")), NoteKey::of(QStringLiteral("note-b")));

    // A key tells its own text from any other, however the text is held.
    EXPECT_TRUE(uuid.isText(canonical));
    EXPECT_TRUE(uuid.isText(QUtf8StringView("0A1B2C3D-0000-4000-8000-00000000ABCD")));
    EXPECT_TRUE(uuid.isText(QLatin1StringView("0A1B2C3D-0000-4000-8000-00000000ABCD")));
    EXPECT_FALSE(uuid.isText(QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCE")));
    const NoteKey other = NoteKey::of(QStringLiteral("FEDCBA98-7654-4321-8FED-CBA987654321"));
    EXPECT_TRUE(other.isText(QStringLiteral("FEDCBA98-7654-4321-8FED-CBA987654321")));
    EXPECT_FALSE(other.isText(canonical));
    for (const QString &key : odd) {
        EXPECT_FALSE(uuid.isText(key)) << key.toStdString();
        EXPECT_TRUE(NoteKey::of(key).isText(key)) << key.toStdString();
        EXPECT_FALSE(NoteKey::of(key).isText(canonical)) << key.toStdString();
    }
    EXPECT_FALSE(NoteKey::of(QStringLiteral("note-a")).isText(QStringLiteral("note-b")));
}
