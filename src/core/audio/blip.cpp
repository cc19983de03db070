#include "core/audio/blip.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// Every x86-64 processor has SSE2, but one major Windows compiler says so only by its
// architecture macro, never by __SSE2__.
#if defined(__SSE2__) || defined(__x86_64__) || defined(_M_X64) || defined(_M_AMD64)
#define ORV2_BLIP_SSE2 1
#include <emmintrin.h>
#endif

namespace orv2::audio {

namespace {

constexpr float kSoftClipKnee = 0.8f;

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

std::uint64_t blip_position(double t) {
  const double scaled = std::max(t + 1.0, 0.0) * 65536.0;
  // Times too far for i64 saturate (and then fall outside any buffer).
  const std::int64_t pos =
      scaled >= 9.2e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(scaled);
  return static_cast<std::uint64_t>(pos);
}

BlipPlace blip_place(double t) {
  const std::uint64_t pos = blip_position(t);
  return {pos >> 16, static_cast<int>((pos >> 8) & 255), static_cast<std::int32_t>(pos & 255)};
}

namespace {

// The chip model keeps its times inside the buffer; a step that would not fit is dropped,
// never written out of bounds.
bool fits(std::uint64_t index, std::size_t size) {
  return index <= size && size - index >= static_cast<std::size_t>(kBlipTaps);
}

// The kernel for the level-step sums: for each phase, rows `phase` and `phase + 1` interleaved
// tap by tap as 16-bit values (every tap lies within -6175..29494), in four layouts shifted by
// 0-3 taps. A step then adds whole aligned groups of four sums, so one step's stores feed the
// next step's loads directly even when the two start a pair or two apart.
const std::vector<BlipLevelSteps::PaddedRow>& kernel_i16() {
  static const auto table = [] {
    constexpr std::size_t kLanes = BlipLevelSteps::kLanes;
    std::vector<BlipLevelSteps::PaddedRow> rows(kBlipPhases * kLanes);
    const BlipKernel& kernel = BlipKernel::shared();
    for (std::size_t p = 0; p < kBlipPhases; ++p) {
      for (std::size_t layout = 0; layout < kLanes; ++layout) {
        BlipLevelSteps::PaddedRow& row = rows[p * kLanes + layout];
        row.fill(0);
        for (std::size_t i = 0; i < kBlipTaps; ++i) {
          row[2 * (i + layout)] = static_cast<std::int16_t>(kernel.rows[p][i]);
          row[2 * (i + layout) + 1] = static_cast<std::int16_t>(kernel.rows[p + 1][i]);
        }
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
  // Room for the padded rows' last taps past the buffer's end.
  if (sums_.size() < size + 2 * kLanes) sums_.resize(size + 2 * kLanes, 0);
  pairs_ = size;
  if (kernel_ == nullptr) kernel_ = kernel_i16().data();
}

void BlipLevelSteps::add_step_at(std::uint64_t position, std::int32_t level_delta) {
  const std::uint64_t index = position >> 16;
  if (!fits(index, pairs_)) return;
  const auto phase = static_cast<std::size_t>((position >> 8) & 255);
  const auto frac = static_cast<std::int32_t>(position & 255);
  const auto start = static_cast<std::size_t>(index) & ~(kLanes - 1);
  const auto layout = static_cast<std::size_t>(index) & (kLanes - 1);
  dirty_begin_ = std::min(dirty_begin_, start);
  dirty_end_ = std::max(dirty_end_, start + kPaddedTaps);
  // row_a x (256 - frac) x d + row_b x frac x d per tap; both weights fit 16 bits (at most
  // 256 x 15 in size), and so does every tap.
  const auto w_a = static_cast<std::int16_t>((256 - frac) * level_delta);
  const auto w_b = static_cast<std::int16_t>(frac * level_delta);
  const std::int16_t* k = kernel_[phase * kLanes + layout].data();
  std::int32_t* out = sums_.data() + start;
#if defined(ORV2_BLIP_SSE2)
  // pmaddwd forms exactly the two 16-bit products and their 32-bit sum, four taps at a time.
  const auto w = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(w_a)) |
                                           (static_cast<std::uint32_t>(static_cast<std::uint16_t>(w_b)) << 16));
  const __m128i weights = _mm_set1_epi32(w);
  for (std::size_t g = 0; g < kPaddedTaps / kLanes; ++g) {
    const __m128i taps = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + 2 * kLanes * g));
    __m128i* sum = reinterpret_cast<__m128i*>(out + kLanes * g);
    _mm_storeu_si128(sum, _mm_add_epi32(_mm_loadu_si128(sum), _mm_madd_epi16(taps, weights)));
  }
#else
  for (std::size_t i = 0; i < kPaddedTaps; ++i) out[i] += k[2 * i] * w_a + k[2 * i + 1] * w_b;
#endif
}

void BlipLevelSteps::fold_into(BlipBuffer& buffer, std::int32_t factor_left, std::int32_t factor_right) {
  const std::size_t end = std::min(dirty_end_, buffer.pairs.size());
  BlipBuffer::Pair* pairs = buffer.pairs.data();
  for (std::size_t n = dirty_begin_; n < end; ++n) {
    const std::int64_t sum = sums_[n];
    pairs[n].left += sum * factor_left;
    pairs[n].right += sum * factor_right;
  }
  if (dirty_begin_ < dirty_end_) {
    std::fill(sums_.begin() + static_cast<std::ptrdiff_t>(dirty_begin_),
              sums_.begin() + static_cast<std::ptrdiff_t>(dirty_end_), 0);
  }
  dirty_begin_ = kClean;
  dirty_end_ = 0;
}
float soft_clip(float o) {
  constexpr float kRoom = 1.0f - kSoftClipKnee;  // 0.199999988 in single precision
  const float magnitude = std::abs(o);
  if (magnitude <= kSoftClipKnee) return o;
  const float bent = kSoftClipKnee + kRoom * std::tanh((magnitude - kSoftClipKnee) / kRoom);
  return o < 0.0f ? -bent : bent;
}

void BlipBuffer::read(std::size_t count, std::vector<float>& out, bool any_dac_on, double scale,
                      StereoF32& states, float k, float gain) {
  count = std::min(count, pairs.size());
  const std::size_t first = out.size();
  out.resize(first + 2 * count);
  float* dest = out.data() + first;
  if (!any_dac_on) {
    for (std::size_t n = 0; n < count; ++n) {
      integrator.left += pairs[n].left;
      integrator.right += pairs[n].right;
    }
    std::fill(dest, dest + 2 * count, 0.0f);
  } else {
    Pair sum = integrator;
    float state_left = states.left;
    float state_right = states.right;
    for (std::size_t n = 0; n < count; ++n) {
      sum.left += pairs[n].left;
      sum.right += pairs[n].right;
      const auto x_left = static_cast<float>(static_cast<double>(sum.left) * scale);
      const auto x_right = static_cast<float>(static_cast<double>(sum.right) * scale);
      const float y_left = x_left - state_left;
      const float y_right = x_right - state_right;
      state_left = x_left - k * y_left;
      state_right = x_right - k * y_right;
      const float o_left = y_left * gain;
      const float o_right = y_right * gain;
      dest[2 * n] = o_left;
      dest[2 * n + 1] = o_right;
      // Most samples stay within the knee; one test for both sides.
      if (std::max(std::abs(o_left), std::abs(o_right)) > kSoftClipKnee) {
        dest[2 * n] = soft_clip(o_left);
        dest[2 * n + 1] = soft_clip(o_right);
      }
    }
    integrator = sum;
    states.left = state_left;
    states.right = state_right;
  }
  // Shift the unread differences to the front; the buffer keeps its length.
  std::move(pairs.begin() + static_cast<std::ptrdiff_t>(count), pairs.end(), pairs.begin());
  std::fill(pairs.end() - static_cast<std::ptrdiff_t>(count), pairs.end(), Pair{});
}

}  // namespace orv2::audio
