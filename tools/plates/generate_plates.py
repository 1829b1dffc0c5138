#!/usr/bin/env python3
"""Generates the four plate mode data sets of the plate resonator.

Each data set comes from a model of a thin rectangular steel plate with simply
supported edges under a light in-plane tension, driven by a point exciter and
heard through a point pickup (see README.md). The output is one C++ source file
per plate type, compiled into the engine library.

Only the Python standard library is used, and only operations that IEEE-754
double arithmetic rounds the same way everywhere (+ - * /, sqrt, floor, frexp,
ldexp and correctly rounded decimal formatting); sine, exp and log are
evaluated here by series. The output is therefore the same bytes on every run
and every machine.

    python3 tools/plates/generate_plates.py [--out DIR]

Without --out the files are written to resources/plates/ of the repository.
"""

import argparse
import math
import os
import sys

# --- deterministic elementary functions -------------------------------------

PI = 3.141592653589793
LN2 = 0.6931471805599453
LN10 = 2.302585092994046
SQRT_HALF = 0.7071067811865476
DECAY_LOG = 3.0 * LN10  # amplitude falls by 60 dB in tau seconds: sigma = DECAY_LOG / tau


def _sin_series(x):
    """sin x for |x| <= pi/4."""
    x2 = x * x
    term = x
    total = x
    for k in range(1, 12):
        term = -term * x2 / ((2 * k) * (2 * k + 1))
        total += term
    return total


def _cos_series(x):
    """cos x for |x| <= pi/4."""
    x2 = x * x
    term = 1.0
    total = 1.0
    for k in range(1, 12):
        term = -term * x2 / ((2 * k - 1) * (2 * k))
        total += term
    return total


def sin_pi(t):
    """sin(pi t)."""
    t = t - 2.0 * math.floor(t * 0.5)  # [0, 2)
    sign = 1.0
    if t >= 1.0:
        t -= 1.0
        sign = -1.0
    if t > 0.5:
        t = 1.0 - t
    if t <= 0.25:
        return sign * _sin_series(PI * t)
    return sign * _cos_series(PI * (0.5 - t))


def sin_pi_ratio(num, den):
    """sin(pi num / den) for integers; exactly 0 on a node."""
    r = num % (2 * den)
    if r % den == 0:
        return 0.0
    return sin_pi(r / den)


def exp_(x):
    k = math.floor(x / LN2 + 0.5)
    r = x - k * LN2
    term = 1.0
    total = 1.0
    for i in range(1, 25):
        term *= r / i
        total += term
    return math.ldexp(total, int(k))


def log_(x):
    m, e = math.frexp(x)
    if m < SQRT_HALF:
        m *= 2.0
        e -= 1
    s = (m - 1.0) / (m + 1.0)
    s2 = s * s
    term = s
    acc = s
    for i in range(1, 40):
        term *= s2
        acc += term / (2 * i + 1)
    return 2.0 * acc + e * LN2


def gcd(a, b):
    while b:
        a, b = b, a % b
    return a


# --- fixed layout -------------------------------------------------------------

BANK_SIZES = (2248, 2248, 480)
NUM_MODES = sum(BANK_SIZES)
BANK_A_TOP_HZ = 4120.0  # bank A: first mode .. 4120 Hz (below the quarter-rate cut-off)
BANK_B_TOP_HZ = 8240.0  # bank B: above 4120 Hz .. 8240 Hz; bank C: above 8240 Hz .. top
MAX_GAIN = 3.53

BAND_EDGES_HZ = (
    28.1, 35.4, 44.6, 56.2, 70.8, 89.1, 112.2, 141.3, 177.3, 224.4,
    281.6, 354.5, 446.5, 562.1, 707.9, 890.8, 1122.0, 1413.7, 1772.7, 2244.0,
    2816.2, 3545.5, 4465.6, 5621.3, 7079.9, 8908.8, 11220.1, 14137.4, 17727.8,
)
DECAY_ROWS = 10
DECAY_BANDS = 29
MID_BAND = 13  # 562.1 Hz: row r holds r + 1 seconds here

# Steel.
YOUNG = 2.0e11   # Pa
DENSITY = 7850.0  # kg/m^3
POISSON = 0.3
# Bending wave constant sqrt(E / (12 rho (1 - nu^2))), m/s.
BENDING_SPEED = math.sqrt(YOUNG / (12.0 * DENSITY * (1.0 - POISSON * POISSON)))

# The reference plate's decay profile (type 1): seconds per band with the
# damper fully in (decay 1) and fully away (decay 10).
REFERENCE_ROW_FIRST = (
    0.79, 1.06, 1.25, 1.03, 0.868, 0.973, 0.893, 0.829, 0.868, 0.921,
    0.892, 0.912, 0.916, 1.0, 1.04, 1.11, 1.09, 1.11, 1.18, 1.14,
    1.19, 1.21, 1.2, 1.2, 1.11, 1.02, 0.891, 0.785, 0.682,
)
REFERENCE_ROW_LAST = (
    14.8, 14.9, 15.6, 16.0, 16.5, 16.6, 15.8, 15.9, 14.9, 13.6,
    12.8, 11.9, 11.1, 10.0, 9.43, 8.81, 7.78, 7.02, 6.32, 5.98,
    5.36, 4.92, 4.42, 3.93, 3.44, 2.54, 2.33, 2.1, 1.88,
)


class PlateDesign:
    def __init__(self, **kw):
        self.__dict__.update(kw)


# Per plate:
#   width_mm, height_mm   sides of the plate (whole millimetres)
#   thickness_mm          nominal thickness; trimmed so the lowest kept mode
#                         sits exactly at first_hz
#   exciter_mm            exciter position from a corner (whole millimetres,
#                         so modes with a nodal line through it get weight 0)
#   pickup_x_mm           pickup position along the length
#   pickup_y              starting point, as a fraction of the width, of the
#                         pickup's position across it; trimmed so the lowest
#                         mode's weight is first_gain
#   top_hz                the top mode of bank C; the in-plane tension is
#                         trimmed to put a mode exactly there
#   input_gain            the exciter's drive scale (as written into the data)
#   rms                   RMS of the weights of banks A, B and C
#   spare_spacing         spacing of the spare (silent) slots in every bank
#   last_row_ends         decay times of the lowest and the top band with the
#                         damper away (decay 10)
#   damper_tilt           tilt of the damper's loss across the bands, against
#                         the reference plate's
PLATES = (
    PlateDesign(type=1, width_mm=2000, height_mm=1290, thickness_mm=0.45,
                exciter_mm=(740, 226), pickup_x_mm=1226, pickup_y=0.297,
                first_hz=20.395, first_gain=-0.0008, top_hz=11325.9, input_gain="0.0013",
                rms=(0.50, 0.56, 0.82), spare_spacing=120,
                last_row_ends=(14.8, 1.88), damper_tilt=0.0),
    PlateDesign(type=2, width_mm=2300, height_mm=1180, thickness_mm=0.50,
                exciter_mm=(713, 441), pickup_x_mm=1612, pickup_y=0.334,
                first_hz=20.315, first_gain=-0.3242, top_hz=10846.3, input_gain="0.00095",
                rms=(0.55, 0.60, 0.92), spare_spacing=128,
                last_row_ends=(19.8, 1.65), damper_tilt=-0.08),
    PlateDesign(type=3, width_mm=1850, height_mm=1420, thickness_mm=0.42,
                exciter_mm=(675, 412), pickup_x_mm=549, pickup_y=0.271,
                first_hz=20.116, first_gain=0.532, top_hz=10799.0, input_gain="0.0008",
                rms=(0.58, 0.63, 0.90), spare_spacing=136,
                last_row_ends=(21.4, 1.57), damper_tilt=-0.15),
    PlateDesign(type=4, width_mm=2150, height_mm=1330, thickness_mm=0.48,
                exciter_mm=(825, 481), pickup_x_mm=1421, pickup_y=0.318,
                first_hz=20.119, first_gain=0.2102, top_hz=11074.5, input_gain="0.0011",
                rms=(0.52, 0.58, 0.84), spare_spacing=160,
                last_row_ends=(18.3, 1.73), damper_tilt=-0.05),
)


class GenerationError(Exception):
    pass


def require(condition, message):
    if not condition:
        raise GenerationError(message)


def hz_units(f):
    """Frequency in units of 0.1 mHz."""
    return int(round(f * 10000.0))


# --- modes --------------------------------------------------------------------

class Lattice:
    """Bending modes (m, n) of the simply supported plate, grouped by the
    integer Q = b^2 m^2 + a^2 n^2 (a:b the reduced side ratio): modes with the
    same Q share one frequency."""

    def __init__(self, design):
        g = gcd(design.width_mm, design.height_mm)
        self.a = design.width_mm // g
        self.b = design.height_mm // g
        self.unit = design.width_mm / 1000.0 / self.a  # metres per ratio step
        self.groups = {}
        self.limit = 0

    def extend(self, q_max):
        if q_max <= self.limit:
            return
        a2, b2 = self.a * self.a, self.b * self.b
        m = 1
        while b2 * m * m + a2 <= q_max:
            n = 1
            while True:
                q = b2 * m * m + a2 * n * n
                if q > q_max:
                    break
                if q > self.limit:
                    self.groups.setdefault(q, []).append((m, n))
                n += 1
            m += 1
        self.limit = q_max

    def bending_scale(self, thickness_m):
        """f = scale x Q for the untensioned plate."""
        s = self.a * self.b * self.unit
        return 0.5 * PI * BENDING_SPEED * thickness_m / (s * s)


def exciter_shape(design, m, n):
    x, y = design.exciter_mm
    return sin_pi_ratio(m * x, design.width_mm) * sin_pi_ratio(n * y, design.height_mm)


def build_modes(design):
    lattice = Lattice(design)
    scale = lattice.bending_scale(design.thickness_mm / 1000.0)

    # The lowest kept mode: the single, excited mode nearest first_hz.
    lattice.extend(int(design.first_hz * 2.0 / scale) + 1)
    best = None
    for q in sorted(lattice.groups):
        modes = lattice.groups[q]
        if len(modes) != 1 or exciter_shape(design, *modes[0]) == 0.0:
            continue
        d = abs(q * scale - design.first_hz)
        if best is None or d < best[0]:
            best = (d, q)
    q0 = best[1]

    # The top mode: the first single, excited mode at or above the top
    # frequency scaled from the lowest mode; the tension pulls it down onto it.
    first_u = hz_units(design.first_hz)
    top_u = hz_units(design.top_hz)
    q_threshold = (q0 * top_u + first_u - 1) // first_u
    lattice.extend(q_threshold + 400 * lattice.a * lattice.b)
    qt = None
    for q in sorted(lattice.groups):
        if q < q_threshold:
            continue
        modes = lattice.groups[q]
        if len(modes) == 1 and exciter_shape(design, *modes[0]) != 0.0:
            qt = q
            break
    require(qt is not None, "no top mode")

    f0, ft = design.first_hz, design.top_hz
    alpha = (ft * ft - f0 * f0 * qt / q0) / (qt * (qt - q0))
    beta = (f0 * f0 - alpha * q0 * q0) / q0
    require(beta >= -1e-12, "negative tension")
    beta = max(beta, 0.0)

    def freq(q):
        return math.sqrt(alpha * q * q + beta * q)

    groups = [(freq(q), q, lattice.groups[q]) for q in sorted(lattice.groups) if q0 <= q <= qt]
    require(hz_units(groups[0][0]) == first_u and hz_units(groups[-1][0]) == top_u,
            "end modes off target")

    s = lattice.a * lattice.b * lattice.unit
    thickness = math.sqrt(alpha) * s * s / (0.5 * PI * BENDING_SPEED)
    tension = 4.0 * beta * DENSITY * thickness * s * s  # N/m
    physics = dict(thickness_mm=thickness * 1000.0, tension=tension,
                   ratio=(lattice.a, lattice.b), q0=q0, qt=qt)

    def physical_density(f):
        """Smoothed mode count per Hz of the plate at f (area and edge terms)."""
        q = (-beta + math.sqrt(beta * beta + 4.0 * alpha * f * f)) / (2.0 * alpha)
        a, b = lattice.a, lattice.b
        dn_dq = PI / (4.0 * a * b) - (1.0 / a + 1.0 / b) / (4.0 * math.sqrt(q))
        return dn_dq * 2.0 * f / (2.0 * alpha * q + beta)

    return groups, physical_density, physics


# --- thinning into the banks ------------------------------------------------

class BankDensity:
    """Mode density the bank keeps, as a cumulative count over [lo, hi]."""

    def __init__(self, kind, lo, hi, count, start=0.0, end=0.0):
        self.kind, self.lo, self.hi, self.count = kind, lo, hi, count
        self.start, self.end = start, end
        if kind == "falling":
            # 0.42 + 0.58 exp(-(f - lo) / L), L so the bank holds its count
            low, high = 1.0, 100000.0
            for _ in range(200):
                mid = 0.5 * (low + high)
                if self._integral_falling(hi, mid) < count:
                    low = mid
                else:
                    high = mid
            self.length = 0.5 * (low + high)
        self.total = self.integral(hi)

    def _integral_falling(self, f, length):
        x = f - self.lo
        return 0.42 * x + 0.58 * length * (1.0 - exp_(-x / length))

    def integral(self, f):
        if self.kind == "falling":
            return self._integral_falling(f, self.length)
        x = f - self.lo
        w = self.hi - self.lo
        return self.start * x + 0.5 * (self.end - self.start) * x * x / w

    def shape(self, f):
        if self.kind == "falling":
            return 0.42 + 0.58 * exp_(-(f - self.lo) / self.length)
        return self.start + (self.end - self.start) * (f - self.lo) / (self.hi - self.lo)

    def density(self, f, kept):
        return kept * self.shape(f) / self.total


def thin(groups, kept, position):
    """Keeps whole groups, `kept` slots in all, each as near as it can to the
    slot its position along the bank asks for."""
    at = [position(g[0]) for g in groups]
    chosen = []
    slot = 0
    j = 0
    while slot < kept:
        room = kept - slot
        require(j < len(groups), "bank ran out of modes")
        k = j
        while k + 1 < len(groups) and at[k] < slot:
            k += 1
        if k > j and abs(at[k - 1] - slot) <= abs(at[k] - slot):
            k -= 1
        while len(groups[k][2]) > room:
            k += 1
            require(k < len(groups), "bank ran out of modes")
        chosen.append(groups[k])
        slot += len(groups[k][2])
        j = k + 1
    return chosen


def spare_slots(size, spacing):
    return set(range(1, size, spacing))


def build_banks(design, groups, physical_density):
    f0, ft = design.first_hz, design.top_hz
    ranges = (
        [g for g in groups if g[0] <= BANK_A_TOP_HZ],
        [g for g in groups if BANK_A_TOP_HZ < g[0] <= BANK_B_TOP_HZ],
        [g for g in groups if BANK_B_TOP_HZ < g[0]],
    )
    span_c = ft - BANK_B_TOP_HZ
    mean_c = BANK_SIZES[2] / span_c
    densities = (
        BankDensity("falling", f0, BANK_A_TOP_HZ, BANK_SIZES[0]),
        BankDensity("linear", BANK_A_TOP_HZ, BANK_B_TOP_HZ, BANK_SIZES[1], 0.6, 0.47),
        BankDensity("linear", BANK_B_TOP_HZ, ft, BANK_SIZES[2], 1.2 * mean_c, 0.8 * mean_c),
    )
    banks = []
    for index, (bank_groups, density) in enumerate(zip(ranges, densities)):
        size = BANK_SIZES[index]
        spares = spare_slots(size, design.spare_spacing)
        kept = size - len(spares)
        if index == 1:
            def position(f, d=density, k=kept):
                return k * d.integral(f) / d.total - 0.5
        else:
            def position(f, d=density, k=kept):
                return (k - 1) * d.integral(f) / d.total
        chosen = thin(bank_groups, kept, position)
        if index == 0:
            require(chosen[0] is bank_groups[0], "bank A does not start at the lowest mode")
        if index == 2:
            require(chosen[-1] is bank_groups[-1], "bank C does not end at the top mode")

        # Entries: each kept group, then its silent partners; spare slots copy
        # their predecessor with weight 0.
        kept_entries = []
        for f, q, modes in chosen:
            thinning = math.sqrt(physical_density(f) / density.density(f, kept))
            kept_entries.append((f, modes, thinning))
            for _ in modes[1:]:
                kept_entries.append((f, None, 0.0))
        entries = []
        source = iter(kept_entries)
        for slot in range(size):
            if slot in spares:
                entries.append((entries[-1][0], None, 0.0))
            else:
                entries.append(next(source))
        banks.append(entries)
    return banks


# --- weights ------------------------------------------------------------------

def weight_terms(design, bank):
    """Per entry, the parts of its weight that do not depend on where the
    pickup sits across the width: exciter shape x pickup shape along the
    length x the thinning weight that keeps the energy of the modes a kept
    mode stands for, with the mode's order across the width. Modes that share
    one frequency are recombined so that a single shape carries the whole
    response (the sum of the members'); the other recombined shapes have a
    node at the exciter and keep weight 0."""
    terms = []
    for f, modes, thinning in bank:
        entry = []
        if modes is not None:
            for m, n in modes:
                e = exciter_shape(design, m, n)
                if e != 0.0:
                    entry.append((e * sin_pi_ratio(m * design.pickup_x_mm, design.width_mm) * thinning, n))
        terms.append(entry)
    return terms


def raw_weights(terms, pickup_y):
    cache = {}
    out = []
    for entry in terms:
        total = 0.0
        for coefficient, n in entry:
            v = cache.get(n)
            if v is None:
                v = sin_pi(n * pickup_y)
                cache[n] = v
            total += coefficient * v
        out.append(total)
    return out


def bank_scale(raw, rms_target):
    rms = math.sqrt(sum(v * v for v in raw) / len(raw))
    peak = max(abs(v) for v in raw)
    return min(rms_target / rms, MAX_GAIN / peak)


def trim_pickup(design, terms_a):
    """Moves the pickup across the width until the lowest mode's weight is
    the plate's voiced value."""
    target = design.first_gain

    def error(y):
        raw = raw_weights(terms_a, y)
        return raw[0] * bank_scale(raw, design.rms[0]) - target

    y0 = design.pickup_y
    e0 = error(y0)
    lo = hi = None
    for step in range(1, 2000):
        for y in (y0 + step * 0.0005, y0 - step * 0.0005):
            if not 0.0 < y < 1.0:
                continue
            e = error(y)
            if (e < 0.0) != (e0 < 0.0):
                lo, hi = (y0, y) if y > y0 else (y, y0)
                break
        if lo is not None:
            break
    require(lo is not None, "pickup cannot reach the lowest mode's weight")
    e_lo = error(lo)
    for _ in range(80):
        mid = 0.5 * (lo + hi)
        e = error(mid)
        if (e < 0.0) == (e_lo < 0.0):
            lo, e_lo = mid, e
        else:
            hi = mid
    return 0.5 * (lo + hi)


# --- decay profiles -------------------------------------------------------

def round3(x):
    return float("%.3g" % x)


def decay_table(design):
    """Ten rows of decay times per band. The plate's own loss (row 9, damper
    away) plus the damper's loss scaled by its setting; row r is the setting
    that makes the 562 Hz band ring r + 1 seconds."""
    plate_ref = [DECAY_LOG / t for t in REFERENCE_ROW_LAST]
    damper_ref = [DECAY_LOG / t0 - DECAY_LOG / t9
                  for t0, t9 in zip(REFERENCE_ROW_FIRST, REFERENCE_ROW_LAST)]
    xs = [log_(f / BAND_EDGES_HZ[MID_BAND]) for f in BAND_EDGES_HZ]

    # The plate's loss: the reference profile tilted by a quadratic in log
    # frequency that meets the plate's own low and high ends.
    low_end, high_end = design.last_row_ends
    l0 = log_(plate_ref[0] / (DECAY_LOG / low_end))
    l1 = log_(plate_ref[-1] / (DECAY_LOG / high_end))
    x0, x1 = xs[0], xs[-1]
    # c1 x + c2 x^2 = log(loss / reference loss) at both ends, 0 at the mid band
    det = x0 * x1 * x1 - x1 * x0 * x0
    c1 = (-l0 * x1 * x1 + l1 * x0 * x0) / det
    c2 = (-l1 * x0 + l0 * x1) / det
    plate = [p * exp_(c1 * x + c2 * x * x) for p, x in zip(plate_ref, xs)]
    plate[MID_BAND] = plate_ref[MID_BAND]
    damper = [d * exp_(design.damper_tilt * x / x1) for d, x in zip(damper_ref, xs)]
    damper[MID_BAND] = damper_ref[MID_BAND]

    rows = []
    for r in range(DECAY_ROWS):
        setting = (10.0 / (r + 1) - 1.0) / 9.0  # 1 at decay 1, 0 at decay 10
        row = [round3(DECAY_LOG / (p + setting * d)) for p, d in zip(plate, damper)]
        require(abs(row[MID_BAND] - (r + 1)) < 1e-9, "mid band off")
        row[MID_BAND] = float(r + 1)
        rows.append(row)
    if design.type == 1:
        require(tuple(rows[0]) == REFERENCE_ROW_FIRST and tuple(rows[-1]) == REFERENCE_ROW_LAST,
                "reference rows not reproduced")
    require(rows[-1][0] == low_end and rows[-1][-1] == high_end, "row 9 ends off")
    require(all(0.678 <= v <= 1.53 for v in rows[0]), "row 0 out of bounds")
    return rows


# --- one plate --------------------------------------------------------------

def generate_plate(design):
    groups, physical_density, physics = build_modes(design)
    banks = build_banks(design, groups, physical_density)
    terms = [weight_terms(design, bank) for bank in banks]
    pickup_y = trim_pickup(design, terms[0])

    freq_units = []
    gain_units = []
    for index, bank in enumerate(banks):
        raw = raw_weights(terms[index], pickup_y)
        scale = bank_scale(raw, design.rms[index])
        for (f, _, _), v in zip(bank, raw):
            freq_units.append(hz_units(f))
            gain_units.append(int(round(v * scale * 10000.0)))

    table = decay_table(design)
    physics["pickup_y"] = pickup_y
    check_plate(design, freq_units, gain_units)
    return freq_units, gain_units, table, physics


def check_plate(design, freq_units, gain_units):
    require(len(freq_units) == NUM_MODES, "mode count")
    require(freq_units[0] == hz_units(design.first_hz), "first frequency")
    require(gain_units[0] == int(round(design.first_gain * 10000.0)), "first gain")
    require(freq_units[1] == freq_units[0] and gain_units[1] == 0, "entry 1")
    require(freq_units[-1] == hz_units(design.top_hz), "top frequency")
    start = 0
    previous_top = -1
    for size in BANK_SIZES:
        f = freq_units[start:start + size]
        require(all(a <= b for a, b in zip(f, f[1:])), "bank not ascending")
        require(f[0] > previous_top, "banks overlap")
        previous_top = f[-1]
        g = gain_units[start:start + size]
        require(max(abs(v) for v in g) <= MAX_GAIN * 10000.0, "gain too large")
        start += size
    repeats = sum(1 for i in range(1, NUM_MODES) if freq_units[i] == freq_units[i - 1])
    zeros = sum(1 for v in gain_units if v == 0)
    require(16 <= repeats <= 149, "repeats %d" % repeats)
    require(49 <= zeros <= 123, "zero gains %d" % zeros)


# --- output -----------------------------------------------------------------

def format_numbers(values, per_line, indent="    "):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append(indent + ", ".join(values[i:i + per_line]) + ",")
    return "\n".join(lines)


def render_plate(design, freq_units, gain_units, table, physics):
    a, b = physics["ratio"]
    out = []
    out.append("// Plate type %d: mode frequencies, mode weights, decay table and input gain." % design.type)
    out.append("// Generated by tools/plates/generate_plates.py. Do not edit; rerun the generator.")
    out.append("//")
    out.append("// Steel plate %d x %d mm (sides %d:%d), %.4f mm thick, simply supported edges," % (
        design.width_mm, design.height_mm, a, b, physics["thickness_mm"]))
    out.append("// in-plane tension %.4f N/m; exciter at (%d, %d) mm, pickup at (%d, %.3f) mm from a corner." % (
        physics["tension"], design.exciter_mm[0], design.exciter_mm[1], design.pickup_x_mm,
        physics["pickup_y"] * design.height_mm))
    out.append("")
    out.append('#include "engine/plates/PlateDataStore.h"')
    out.append("")
    out.append("namespace orvana::plates::detail")
    out.append("{")
    out.append("namespace")
    out.append("{")
    out.append("// Hz x 10000, in mode order.")
    out.append("constexpr std::int32_t frequencyUnits[numModes] {")
    out.append(format_numbers([str(v) for v in freq_units], 10))
    out.append("};")
    out.append("")
    out.append("// Weight x 10000, in mode order.")
    out.append("constexpr std::int32_t gainUnits[numModes] {")
    out.append(format_numbers([str(v) for v in gain_units], 14))
    out.append("};")
    out.append("")
    out.append("// Seconds to fall by 60 dB; row r belongs to the plate decay value r + 1.")
    out.append("constexpr DecayTable decayTable { {")
    for row in table:
        out.append("    { " + ", ".join(repr(v) for v in row) + " },")
    out.append("} };")
    out.append("")
    out.append("constinit const ModeTables modes = makeModeTables (frequencyUnits, gainUnits);")
    out.append("} // namespace")
    out.append("")
    out.append("constinit const PlateModeData plateType%d { modes.modeGain, modes.modeFrequency, &decayTable, %sf };" % (
        design.type, design.input_gain))
    out.append("} // namespace orvana::plates::detail")
    out.append("")
    return "\n".join(out)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "resources", "plates"))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=default_out, help="output folder")
    args = parser.parse_args(argv)

    os.makedirs(args.out, exist_ok=True)
    for design in PLATES:
        try:
            freq_units, gain_units, table, physics = generate_plate(design)
        except GenerationError as e:
            sys.stderr.write("plate type %d: %s\n" % (design.type, e))
            return 1
        text = render_plate(design, freq_units, gain_units, table, physics)
        path = os.path.join(args.out, "PlateType%d.cpp" % design.type)
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
