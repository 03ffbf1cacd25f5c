// Times TBCrypt::HashPassword: prints the wall time of each hash in
// milliseconds, one per line.  bench/bcrypt.sh compares the figures with
// python's bcrypt.
//   bench_bcrypt [runs=15] [cost=10]
#include "security/Bcrypt.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    const int cost = argc > 2 ? std::atoi(argv[2]) : TBCrypt::DefaultCost;
    const QString password = QStringLiteral("Пароль-bench-2024");

    // One untimed hash first: the first one of a process also pays for
    // faulting in the tables and opening the random source.
    QString last = TBCrypt::HashPassword(password, cost);
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        last = TBCrypt::HashPassword(password, cost);
        const auto t1 = std::chrono::steady_clock::now();
        std::printf("%.3f\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
        std::fflush(stdout);
    }
    // A fast wrong answer is no result.
    if (!TBCrypt::CheckPassword(password, last)) {
        std::fprintf(stderr, "bench_bcrypt: hash does not verify: %s\n", qPrintable(last));
        return 1;
    }
    return 0;
}
