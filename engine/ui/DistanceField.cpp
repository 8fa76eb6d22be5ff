#include "engine/ui/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

constexpr double FAR = 1e20;

// One line of the squared distance transform (Felzenszwalb and Huttenlocher) through the lower envelope of
// the parabolas rooted at each p: writes min over p of (q - p)^2 + f[p] back into f, and the p that gives it
// into `from`.
struct Line {
    std::vector<double> d;
    std::vector<int> v;
    std::vector<double> z;
    std::vector<int> nearest;
    explicit Line(int n)
        : d(static_cast<size_t>(n)), v(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1),
          nearest(static_cast<size_t>(n)) {}

    void Transform(double* f, int n, int stride) {
        size_t k = 0;
        v[0] = 0;
        z[0] = -FAR;
        z[1] = FAR;
        for (int q = 1; q < n; ++q) {
            const double fq = f[static_cast<ptrdiff_t>(q) * stride] + static_cast<double>(q) * q;
            double s = 0.0;
            while (true) {
                const int r = v[k];
                s = (fq - (f[static_cast<ptrdiff_t>(r) * stride] + static_cast<double>(r) * r)) /
                    (2.0 * (q - r));
                if (s > z[k] || k == 0) {
                    break;
                }
                --k;
            }
            ++k;
            v[k] = q;
            z[k] = s;
            z[k + 1] = FAR;
        }
        k = 0;
        for (int q = 0; q < n; ++q) {
            while (z[k + 1] < q) {
                ++k;
            }
            const int r = v[k];
            d[static_cast<size_t>(q)] =
                static_cast<double>(q - r) * (q - r) + f[static_cast<ptrdiff_t>(r) * stride];
            nearest[static_cast<size_t>(q)] = r;
        }
        for (int q = 0; q < n; ++q) {
            f[static_cast<ptrdiff_t>(q) * stride] = d[static_cast<size_t>(q)];
        }
    }
};

// For every pixel, the nearest pixel where `seed` holds (by centre distance), as an index into the grid; -1
// when there is none.
template <class Seed> std::vector<int> NearestSeeds(int width, int height, Seed seed) {
    std::vector<double> grid(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < grid.size(); ++i) {
        grid[i] = seed(i) ? 0.0 : FAR;
    }
    // Down the columns: the nearest seed row of each column; then along the rows, over those.
    std::vector<int> seedRow(grid.size());
    Line column(height);
    for (int x = 0; x < width; ++x) {
        column.Transform(grid.data() + x, height, width);
        for (int y = 0; y < height; ++y) {
            seedRow[static_cast<size_t>(y) * width + x] = column.nearest[static_cast<size_t>(y)];
        }
    }
    std::vector<int> nearest(grid.size(), -1);
    Line row(width);
    for (int y = 0; y < height; ++y) {
        double* line = grid.data() + static_cast<size_t>(y) * width;
        row.Transform(line, width, 1);
        for (int x = 0; x < width; ++x) {
            if (line[x] >= FAR / 2) {
                continue;
            }
            const int seedX = row.nearest[static_cast<size_t>(x)];
            const int seedY = seedRow[static_cast<size_t>(y) * width + seedX];
            nearest[static_cast<size_t>(y) * width + x] = seedY * width + seedX;
        }
    }
    return nearest;
}

} // namespace

std::vector<uint8_t> DistanceField::FromCoverage(const uint8_t* coverage, int width, int height, int pitch,
                                                 int spread) {
    if (width <= 0 || height <= 0 || spread < 0) {
        return {};
    }
    const int w = width + 2 * spread;
    const int h = height + 2 * spread;
    // Coverage a of each pixel, the padding empty. The outline crosses a pixel a - 0.5 pixels from its centre
    // (inside positive): the distance from a centre outside is the distance to the nearest covered pixel less
    // that, and from a centre inside the distance to the nearest pixel not fully covered plus it.
    std::vector<double> a(static_cast<size_t>(w) * h, 0.0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = coverage + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            a[static_cast<size_t>(y + spread) * w + static_cast<size_t>(x + spread)] = source[x] / 255.0;
        }
    }
    std::vector<int> nearestCovered = NearestSeeds(w, h, [&](size_t i) { return a[i] > 0.0; });
    std::vector<int> nearestOpen = NearestSeeds(w, h, [&](size_t i) { return a[i] < 1.0; });
    std::vector<uint8_t> field(a.size());
    const double levels = 128.0 / std::max(spread, 1);
    const double limit = spread + 1.0;
    for (size_t i = 0; i < field.size(); ++i) {
        const int x = static_cast<int>(i % static_cast<size_t>(w));
        const int y = static_cast<int>(i / static_cast<size_t>(w));
        // The nearest seed by centre distance is not always the one whose outline is nearest: the seeds of
        // the neighbours are tried too.
        auto best = [&](const std::vector<int>& nearest, double sign) {
            double found = FAR;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    const int seed = nearest[static_cast<size_t>(ny) * w + nx];
                    if (seed < 0) {
                        continue;
                    }
                    const int ax = x - seed % w;
                    const int ay = y - seed / w;
                    const double apart = std::sqrt(static_cast<double>(ax * ax + ay * ay));
                    found = std::min(found, apart + sign * (a[static_cast<size_t>(seed)] - 0.5));
                }
            }
            return std::min(found, limit);
        };
        const double inside = a[i] < 0.5 ? -best(nearestCovered, -1.0) : best(nearestOpen, 1.0);
        field[i] = static_cast<uint8_t>(std::clamp(std::lround(128.0 + inside * levels), 0L, 255L));
    }
    return field;
}

} // namespace engine
