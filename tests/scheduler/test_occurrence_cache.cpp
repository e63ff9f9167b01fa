/*
 * Compares OccurrenceCache with the plain search it stands in for, over a long random walk. Each
 * step changes one thing, a message, the zone or the current instant, and then puts the same
 * question to PlannedMessage::next and to the cache. The cache lives through the whole walk, so an
 * answer kept too long after a change shows up as a difference.
 */
#include "model/Calendar.h"
#include "model/PlannedMessage.h"
#include "scheduler/OccurrenceCache.h"
#include "support/Wall.h"

#include <array>
#include <QRandomGenerator>
#include <QTest>

using Support::wall;

class TestOccurrenceCache : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every answer from the cache equals a fresh search, while the instants asked about move on
    // as ticks do, jump back and forth, sit on occurrences, and while messages are edited and
    // the zone changes.
    void answersEqualFreshSearches()
    {
        const std::array calendars{
            Support::calendar("Europe/Amsterdam"), Support::calendar("Australia/Lord_Howe"),
            Support::calendar("America/Sao_Paulo"), Support::calendar("Pacific/Apia"),
            Support::calendar("America/Havana")};
        // Includes weekly rules with an empty day list and with 0 and 8, so that the cache must
        // also agree with the search on unusual input.
        const std::array rules{Repeat::never(),    Repeat::daily(),       Repeat::monthly(),
                               Repeat::yearly(),   Repeat::everyDays(3),  Repeat::weekly({2, 4}),
                               Repeat::weekly({}), Repeat::weekly({0, 8})};
        // A fixed seed gives the same walk on every run, so a failure can be repeated.
        QRandomGenerator random(77);
        OccurrenceCache cache;
        QList<PlannedMessage> messages;
        for (int i = 0; i < 40; ++i) {
            PlannedMessage message = PlannedMessage::made(
                wall(calendars[0], 2008 + random.bounded(17), 1 + random.bounded(12),
                     1 + random.bounded(28), random.bounded(24), random.bounded(60)));
            message.rule = rules[random.bounded(int(rules.size()))];
            messages.append(message);
        }

        Instant now = wall(calendars[0], 2011, 12, 20);
        int calendar = 0;
        for (int step = 0; step < 40000; ++step) {
            // A reference, so the edits below change the stored message in place and the cache
            // meets the same message with a new rule or start.
            PlannedMessage& message = messages[random.bounded(messages.size())];
            switch (random.bounded(40)) {
            case 0:
                message.rule = rules[random.bounded(int(rules.size()))];
                break;
            case 1:
                message.start = message.start + 3600;
                break;
            case 2:
                calendar = random.bounded(int(calendars.size()));
                break;
            case 3:
                now = now - random.bounded(86400.0 * 30);
                break;
            default:
                now = now + random.bounded(4 * 3600.0);
                break;
            }
            // Most questions at the moving instant; some exactly on the occurrence found.
            Instant after = now - 60;
            // On an occurrence, "after" and "at" give different answers, so a cache that mixes
            // them up fails here.
            if (random.bounded(4) == 0) {
                if (const auto on = message.next(after, calendars[calendar]))
                    after = *on;
            }
            const auto fresh = message.next(after, calendars[calendar]);
            QCOMPARE(cache.next(message, after, calendars[calendar]), fresh);
            // The list still holds every message, so pruning must not change any later answer.
            if (step % 1000 == 0)
                cache.prune(messages);
        }
    }
};

QTEST_GUILESS_MAIN(TestOccurrenceCache)
#include "test_occurrence_cache.moc"
