#include "core/audio/blip.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orv2::audio {

namespace {

// The modified Bessel function I0 by its power series, as the kernel's window needs it.
double bessel_i0(double h) {
  double sum = 1.0;
  double term = 1.0;
  for (int j = 1; j <= 63; ++j) {
    term *= h / j;
    const double square = term * term;
    if (square < 1e-17 * sum) break;
    sum += square;
  }
  return sum;
}

std::int32_t saturate_i32(double v) {
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

BlipKernel::Row build_row(int phase) {
  const double i0_beta = bessel_i0(4.0);
  std::array<double, kBlipTaps> v{};
  for (int i = 0; i < kBlipTaps; ++i) {
    const double x = i + 1 - 16 - phase / 256.0;
    const double y = 0.9 * x;
    const double sinc = std::abs(y) < 1e-12 ? 1.0 : std::sin(std::numbers::pi * y) / (std::numbers::pi * y);
    double window = 0.0;
    if (std::abs(x / 16.0) < 1.0) {
      const double h = std::sqrt(1.0 - (x / 16.0) * (x / 16.0)) * 8.0 * 0.5;
      window = bessel_i0(h) / i0_beta;
    }
    v[i] = sinc * window;
  }
  double total = 0.0;
  for (const double value : v) total += value;

  BlipKernel::Row row{};
  std::int64_t sum = 0;
  int largest = 0;
  for (int i = 0; i < kBlipTaps; ++i) {
    row[i] = saturate_i32(std::round(v[i] / total * 32768.0));
    sum += row[i];
    // Ties go to the later tap.
    if (std::abs(std::int64_t{row[i]}) >= std::abs(std::int64_t{row[largest]})) largest = i;
  }
  // Rounding leaves the row a little off 32768; the largest tap takes up the difference.
  row[largest] = saturate_i32(static_cast<double>(row[largest] + (32768 - sum)));
  return row;
}

}  // namespace

BlipKernel BlipKernel::build() {
  BlipKernel kernel{};
  for (int phase = 0; phase <= kBlipPhases; ++phase) kernel.rows[phase] = build_row(phase);
  return kernel;
}

const BlipKernel& BlipKernel::shared() {
  static const BlipKernel kernel = build();
  return kernel;
}

void BlipBuffer::reserve_pairs(std::size_t size) {
  if (pairs.size() < size) pairs.resize(size);
}

BlipPlace blip_place(double t) {
  const double scaled = std::max(t + 1.0, 0.0) * 65536.0;
  // Times too far for i64 saturate (and then fall outside any buffer).
  const std::int64_t pos =
      scaled >= 9.2e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(scaled);
  return {static_cast<std::uint64_t>(pos >> 16), static_cast<int>((pos >> 8) & 255),
          static_cast<std::int32_t>(pos & 255)};
}

namespace {

// The chip model keeps its times inside the buffer; a step that would not fit is dropped,
// never written out of bounds.
bool fits(std::uint64_t index, std::size_t size) {
  return index <= size && size - index >= static_cast<std::size_t>(kBlipTaps);
}

// The kernel in doubles for the level-step sums, each row in two layouts padded to 34 taps:
// starting on its first tap (for steps at an even pair) and one later (odd pair). Every step
// then adds whole aligned pairs of doubles, so one step's stores feed the next step's loads
// directly even when the two start one pair apart.
const std::array<BlipLevelSteps::PaddedRows, kBlipPhases + 1>& kernel_f64() {
  static const auto table = [] {
    std::array<BlipLevelSteps::PaddedRows, kBlipPhases + 1> rows{};
    const BlipKernel& kernel = BlipKernel::shared();
    for (int p = 0; p <= kBlipPhases; ++p) {
      for (int i = 0; i < kBlipTaps; ++i) {
        rows[p][0][i] = kernel.rows[p][i];
        rows[p][1][i + 1] = kernel.rows[p][i];
      }
    }
    return rows;
  }();
  return table;
}

}  // namespace

void BlipBuffer::add_delta(double t, std::int32_t delta_left, std::int32_t delta_right) {
  const auto [index, phase, frac] = blip_place(t);
  if (!fits(index, pairs.size())) return;

  const BlipKernel::Row& a = BlipKernel::shared().rows[phase];
  const BlipKernel::Row& b = BlipKernel::shared().rows[phase + 1];
  Pair* out = pairs.data() + index;
  for (int i = 0; i < kBlipTaps; ++i) {
    const std::int64_t k = std::int64_t{a[i]} * (256 - frac) + std::int64_t{b[i]} * frac;
    out[i].left += k * delta_left;
    out[i].right += k * delta_right;
  }
}

void BlipLevelSteps::reserve(std::size_t size) {
  // Room for the padded rows' last two taps past the buffer's end.
  if (sums_.size() < size + 2) sums_.resize(size + 2, 0.0);
  pairs_ = size;
  if (kernel_ == nullptr) kernel_ = kernel_f64().data();
}

void BlipLevelSteps::add_step(double t, std::int32_t level_delta) {
  const auto [index, phase, frac] = blip_place(t);
  if (!fits(index, pairs_)) return;
  const auto start = static_cast<std::size_t>(index) & ~std::size_t{1};
  const auto layout = static_cast<std::size_t>(index & 1);
  if (dirty_begin_ == dirty_end_) {
    dirty_begin_ = start;
    dirty_end_ = start + kPaddedTaps;
  } else {
    dirty_begin_ = std::min(dirty_begin_, start);
    dirty_end_ = std::max(dirty_end_, start + kPaddedTaps);
  }
  // row_a x (256 - frac) x d + row_b x frac x d, per tap.
  const double w_a = static_cast<double>((256 - frac) * level_delta);
  const double w_b = static_cast<double>(frac * level_delta);
  const double* a = kernel_[phase][layout].data();
  const double* b = kernel_[phase + 1][layout].data();
  double* out = sums_.data() + start;
  for (std::size_t i = 0; i < kPaddedTaps; ++i) out[i] += a[i] * w_a + b[i] * w_b;
}

void BlipLevelSteps::fold_into(BlipBuffer& buffer, std::int32_t factor_left, std::int32_t factor_right) {
  const std::size_t end = std::min(dirty_end_, buffer.pairs.size());
  for (std::size_t n = dirty_begin_; n < end; ++n) {
    const auto sum = static_cast<std::int64_t>(sums_[n]);
    buffer.pairs[n].left += sum * factor_left;
    buffer.pairs[n].right += sum * factor_right;
  }
  std::fill(sums_.begin() + static_cast<std::ptrdiff_t>(dirty_begin_),
            sums_.begin() + static_cast<std::ptrdiff_t>(dirty_end_), 0.0);
  dirty_begin_ = dirty_end_ = 0;
}

float soft_clip(float o) {
  constexpr float kKnee = 0.8f;
  constexpr float kRoom = 1.0f - 0.8f;  // 0.199999988 in single precision
  const float magnitude = std::abs(o);
  if (magnitude <= kKnee) return o;
  const float bent = kKnee + kRoom * std::tanh((magnitude - kKnee) / kRoom);
  return o < 0.0f ? -bent : bent;
}

void BlipBuffer::read(std::size_t count, std::vector<float>& out, bool any_dac_on, double scale,
                      StereoF32& states, float k, float gain) {
  count = std::min(count, pairs.size());
  const std::size_t first = out.size();
  out.resize(first + 2 * count);
  float* dest = out.data() + first;
  for (std::size_t n = 0; n < count; ++n) {
    integrator.left += pairs[n].left;
    integrator.right += pairs[n].right;
    if (!any_dac_on) {
      dest[2 * n] = 0.0f;
      dest[2 * n + 1] = 0.0f;
      continue;
    }
    const auto x_left = static_cast<float>(static_cast<double>(integrator.left) * scale);
    const auto x_right = static_cast<float>(static_cast<double>(integrator.right) * scale);
    const float y_left = x_left - states.left;
    const float y_right = x_right - states.right;
    states.left = x_left - k * y_left;
    states.right = x_right - k * y_right;
    dest[2 * n] = soft_clip(y_left * gain);
    dest[2 * n + 1] = soft_clip(y_right * gain);
  }
  // Shift the unread differences to the front; the buffer keeps its length.
  std::move(pairs.begin() + static_cast<std::ptrdiff_t>(count), pairs.end(), pairs.begin());
  std::fill(pairs.end() - static_cast<std::ptrdiff_t>(count), pairs.end(), Pair{});
}

}  // namespace orv2::audio
