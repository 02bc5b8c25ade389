/*
 * Drives sequence counters, two kinds of lock, events, the thread wrapper and reference-counted
 * buffers, with real threads wherever sharing is the point. Locks are judged by their effects: a
 * thread that should get in sets a flag, and one that should be shut out must not have set it yet.
 * Several failures would show as a hang and not as a failed expectation, because a lock left held
 * blocks the next taker. std::jthread joins when it is destroyed, so inner blocks and the order of
 * declarations decide when results may be read and when locks are let go.
 */
#include <atomic>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/AutoBuffer.h"
#include "foundation/Event.h"
#include "foundation/Locks.h"
#include "foundation/Sequence.h"
#include "foundation/Thread.h"
#include "support/Wait.h"

namespace VELKOR {
namespace {

using velkor_test::WaitUntil;

TEST(Sequence, EveryRoundHandsOutEachNumberOnce) {
    constexpr int kThreads = 4;
    constexpr int kCallsEach = 30'000;
    SequenceCounter counter(3);
    // One map per thread, so the counting itself needs no lock and cannot hide or cause a clash in
    // the counter.
    std::vector<std::map<uint32_t, int>> seen(kThreads);
    {
        // The block ends by joining every thread, which makes the maps complete and free to read
        // below.
        std::vector<std::jthread> threads;
        for (auto& counts : seen) {
            threads.emplace_back([&] {
                for (int i = 0; i < kCallsEach; ++i) ++counts[counter.Next()];
            });
        }
    }
    std::map<uint32_t, int> total;
    for (const auto& counts : seen) {
        for (const auto& [value, count] : counts) total[value] += count;
    }
    // 4 threads times 30'000 calls give 120'000 numbers, and a counter of 3 runs 1, 2, 3, 1 and so
    // on, so each number comes up 40'000 times. One number handed out twice in a round would shift
    // these counts.
    EXPECT_EQ(total, (std::map<uint32_t, int>{{1, 40'000}, {2, 40'000}, {3, 40'000}}));
}

TEST(Sequence, TheSharedCounterWrapsAfterItsLast) {
    // Other tests of this process may have drawn from the counter already, so count up to wherever it turns.
    int32_t last = NextSequenceId();
    int32_t next = NextSequenceId();
    // The new number is drawn before the exchange, so last takes the old next and the pair moves
    // up by one. The loop stops at the first step that is not plus one; the bound on i ends it if
    // the counter never turns.
    for (int32_t i = 0; next == last + 1 && i < 0x7FFFF0; ++i) last = std::exchange(next, NextSequenceId());
    EXPECT_EQ(last, 0x7FFFF0);
    EXPECT_EQ(next, 1);
}

TEST(ReadWriteMutex, AReadLockMayBeReleasedByAnotherThread) {
    QZTools::CReadWriteMutex mutex;
    // Each thread is a temporary joined in the same statement, so the lock is taken by a thread
    // that has already ended when another one releases it. std::shared_mutex does not permit this.
    std::jthread([&] { mutex.ReadLock(); }).join();
    std::jthread([&] { mutex.ReadUnlock(); }).join();

    std::atomic<bool> written = false;
    // A writer gets in only if the foreign release was counted. Otherwise the join would not
    // return.
    std::jthread([&] {
        QZTools::CReadWriteMutexLock lock(mutex, QZTools::Access::kWrite);
        written = true;
    }).join();
    EXPECT_TRUE(written);
}

TEST(ReadWriteMutex, TheWriterMayTakeItAgainAndOthersWait) {
    QZTools::CReadWriteMutex mutex;
    std::atomic<bool> readerIn = false;
    // Declared outside the block that holds the write lock: its destructor joins, and joining
    // while the guards below still hold the mutex would deadlock.
    std::jthread reader;
    {
        QZTools::CReadWriteMutexLock write(mutex, QZTools::Access::kWrite);
        QZTools::CReadWriteMutexLock again(mutex, QZTools::Access::kWrite);
        // The writing thread may also read. All three holds end with the block, and only then can
        // the reader get in.
        QZTools::CReadWriteMutexLock read(mutex, QZTools::Access::kRead);
        reader = std::jthread([&] {
            QZTools::CReadWriteMutexLock lock(mutex, QZTools::Access::kRead);
            readerIn = true;
        });
        // The reader cannot be seen to wait; it can be seen to have got in too early.
        std::this_thread::yield();
        EXPECT_FALSE(readerIn);
    }
    EXPECT_TRUE(WaitUntil([&] { return readerIn.load(); }));
}

// Writers change a pair in steps under the write lock. A reader must never see it half changed, and no
// writer's change may be lost to another's: a lock that excluded nobody would show both.
TEST(ReadWriteMutex, AWriterExcludesReadersAndOtherWriters) {
    constexpr int kWriters = 3;
    constexpr int kRounds = 3'000;
    QZTools::CReadWriteMutex mutex;
    int first = 0;  // these two under `mutex`
    int second = 0;
    std::atomic<bool> writing = true;
    std::atomic<int> halfChanged = 0;
    std::atomic<int> reads = 0;

    std::jthread reader([&] {
        while (writing) {
            {
                QZTools::CReadWriteMutexLock lock(mutex, QZTools::Access::kRead);
                // Both numbers are equal whenever no writer is inside. The yield between the two
                // reads gives a writer that was wrongly let in the time to change one of them.
                const int seen = first;
                std::this_thread::yield();
                if (second != seen) ++halfChanged;
            }
            ++reads;
            // One reader at a time lets the writers in between.
            std::this_thread::yield();
        }
    });
    {
        std::vector<std::jthread> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.emplace_back([&] {
                for (int i = 0; i < kRounds; ++i) {
                    QZTools::CReadWriteMutexLock lock(mutex, QZTools::Access::kWrite);
                    // Read, yield, then write back: if two writers overlapped, both would store
                    // the same value + 1 and the final sum would fall short of 3 * 3'000 = 9'000.
                    const int value = first;
                    std::this_thread::yield();
                    first = value + 1;
                    std::this_thread::yield();
                    second = value + 1;
                }
            });
        }
    }
    // Cleared after the writers have been joined, so the reader runs alongside them to the end.
    // Once it is joined too, the plain ints can be read without the lock.
    writing = false;
    reader.join();
    EXPECT_EQ(halfChanged, 0);
    EXPECT_EQ(first, kWriters * kRounds);
    EXPECT_EQ(second, kWriters * kRounds);
    // Without at least one read, the zero in halfChanged would prove nothing.
    EXPECT_GT(reads, 0);
}

TEST(ReadWriteMutex, AGuardReleasesOnlyWhatItHolds) {
    QZTools::CReadWriteMutex mutex;
    mutex.ReadLock();  // another holder
    {
        QZTools::CReadWriteMutexLock lock(mutex, QZTools::Access::kRead);
        lock.Unlock();
        // The count of readers goes from 2 to 1 at the first Unlock. This second one and the
        // guard's destructor must leave it at 1, for the other holder's ReadUnlock to bring it to
        // 0.
        lock.Unlock();
    }
    mutex.ReadUnlock();
    // Had the guard released three times, the count of readers would not be back to none, and this would
    // hang.
    QZTools::CReadWriteMutexLock write(mutex, QZTools::Access::kWrite);
    // Relocking a guard that already holds its lock has to return; reaching the next line is the
    // check.
    write.Relock();
    SUCCEED();
}

TEST(ScopedLock, UnlocksOnceAndTheOwnerMayReenter) {
    COSMutex mutex;
    CScopedLock outer(mutex);
    {
        CScopedLock inner(mutex);
        inner.Unlock();
        // A second release here would give away the hold of outer, which the same thread still
        // needs.
        inner.Unlock();
    }
    outer.Unlock();
    std::atomic<bool> taken = false;
    // Tried from another thread, since this one could re-enter even if a hold were left over.
    std::jthread([&] {
        CScopedLock lock(mutex);
        taken = true;
    }).join();
    EXPECT_TRUE(taken);
}

TEST(Event, ManualResetStaysSetAndAutoResetServesOneWait) {
    COSEvent manual(COSEvent::kManualReset);
    EXPECT_FALSE(manual.Wait(0));
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(10));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));

    // Made without an argument, the event resets itself: the first wait takes the signal and the
    // poll after it finds nothing.
    COSEvent automatic;
    automatic.Set();
    EXPECT_TRUE(automatic.Wait());
    EXPECT_FALSE(automatic.Wait(0));
}

TEST(Event, WaitAnyConsumesOnlyTheFirstThatIsSet) {
    COSEvent stop;
    COSEvent alarm;
    COSEvent disconnect;
    alarm.Set();
    disconnect.Set();
    // The result is the position in the list. stop at 0 is not set, so alarm at 1 is taken and
    // reset, while disconnect keeps its signal for the next call, which returns 2. The third finds
    // none and times out with nullopt.
    EXPECT_EQ(COSEvent::WaitAny({&stop, &alarm, &disconnect}, 0), 1U);
    EXPECT_EQ(COSEvent::WaitAny({&stop, &alarm, &disconnect}, 0), 2U);
    EXPECT_EQ(COSEvent::WaitAny({&stop, &alarm, &disconnect}, 1), std::nullopt);

    std::jthread setter([&] { stop.Set(); });
    // stop is now second in the list, so its index is 1, where it was 0 above.
    EXPECT_EQ(COSEvent::WaitAny({&alarm, &stop}), 1U);
}

TEST(Thread, JoinsAndSurvivesTheRoutinesException) {
    COSThread thread;
    COSEvent go;
    std::atomic<bool> ran = false;
    ASSERT_TRUE(thread.Start("test", [&] {
        // Holds the routine until the checks below are done, so that the second Start and the poll
        // surely meet a running thread.
        go.Wait();
        ran = true;
        // An exception that left the function of a plain std::thread would end the process.
        throw std::runtime_error("escaped");
    }));
    EXPECT_FALSE(thread.Start("second", [] {})) << "one thread at a time";
    EXPECT_TRUE(thread.IsStarted());
    EXPECT_FALSE(thread.Wait(0));
    go.Set();
    thread.Join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_TRUE(thread.Start("again", [] {}));
}

TEST(Thread, MayReleaseItsOwnerFromItsRoutine) {
    auto thread = std::make_shared<COSThread>();
    std::atomic<bool> done = false;
    // The routine keeps its own shared_ptr, so if the test lets go first, owner.reset() drops a
    // reference from inside the thread that the object manages. It is mutable because the captured
    // pointer is changed.
    ASSERT_TRUE(thread->Start("self", [&, owner = thread]() mutable {
        EXPECT_TRUE(owner->IsCurrent());
        owner->Join();  // returns at once on its own thread
        owner.reset();
        done = true;
    }));
    thread.reset();
    // done lives on this stack and the routine writes to it, so the test must not return before it
    // is set.
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }));
}

// Counts its destruction.
class Counted final : public QZTools::IReferable {
public:
    explicit Counted(int& destroyed) : destroyed_(destroyed) {}

private:
    // Private, so a Counted can neither live on the stack nor be deleted through its own type; it
    // goes through the virtual destructor of the base.
    ~Counted() override { ++destroyed_; }
    int& destroyed_;
};

TEST(AutoBuffer, FactoriesAndTheLastHolder) {
    using QZTools::CAutoBuffer;
    EXPECT_FALSE(CAutoBuffer::CreateBuffer(0));

    const auto zeros = CAutoBuffer::CreateBuffer(3);
    ASSERT_TRUE(zeros);
    EXPECT_EQ(std::vector(zeros->GetData(), zeros->GetData() + 3), std::vector<uint8_t>(3, 0));

    const uint8_t text[] = {'a', 'b', 'c'};
    const auto copy = CAutoBuffer::CreateCopy(text);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetSize(), 3U);
    // text has no terminator and the size stays 3, yet this reads as a C string: the copy must
    // have a zero behind its last byte.
    EXPECT_STREQ(reinterpret_cast<const char*>(copy->GetData()), "abc");

    auto bytes = std::make_unique<uint8_t[]>(4);
    const uint8_t* adopted = bytes.get();
    // Equal addresses show that the storage was taken over and not copied.
    EXPECT_EQ(CAutoBuffer::CreateBuffer(4, std::move(bytes))->GetData(), adopted);

    int destroyed = 0;
    QZTools::RefPtr<Counted> first(new Counted(destroyed));
    auto second = first;
    first = nullptr;
    EXPECT_EQ(destroyed, 0);
    second = nullptr;
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace VELKOR
