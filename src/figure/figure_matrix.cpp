// Matrix4 arithmetic: products, glRotatef's rotation, inversion and the
// rigid decomposition that animated joints are exported with.
#include "figure/figure_matrix.h"
#include <cmath>
#include <utility>

// Starts from the identity and fills the fourth column, which TransformPoint adds and
// TransformDirection skips.
Matrix4 Matrix4::Translation(double x, double y, double z) {
    Matrix4 t;
    t.at(0, 3) = x;
    t.at(1, 3) = y;
    t.at(2, 3) = z;
    return t;
}

Matrix4 Matrix4::Scaling(double x, double y, double z) {
    Matrix4 s;
    s.at(0, 0) = x;
    s.at(1, 1) = y;
    s.at(2, 2) = z;
    return s;
}

// Builds the axis-angle matrix, counterclockwise when looking against the axis: 90 degrees about z
// gives at(1, 0) = 1 and at(0, 1) = -1, so +x turns to +y.
Matrix4 Matrix4::Rotation(double degrees, double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    Matrix4 r;
    // A zero axis has no direction to turn about; returning the identity here also avoids dividing
    // by zero below.
    if (length == 0.0) return r;
    x /= length;
    y /= length;
    z /= length;
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians), k = 1.0 - c;
    r.at(0, 0) = x * x * k + c;
    r.at(0, 1) = x * y * k - z * s;
    r.at(0, 2) = x * z * k + y * s;
    r.at(1, 0) = y * x * k + z * s;
    r.at(1, 1) = y * y * k + c;
    r.at(1, 2) = y * z * k - x * s;
    r.at(2, 0) = x * z * k - y * s;
    r.at(2, 1) = y * z * k + x * s;
    r.at(2, 2) = z * z * k + c;
    return r;
}

// Expects q as x, y, z, w of unit length, since nothing is normalised here; another length would
// give a matrix that is no pure rotation.
Matrix4 Matrix4::FromQuaternion(const double q[4]) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    Matrix4 r;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - w * z);
    r.at(0, 2) = 2 * (x * z + w * y);
    r.at(1, 0) = 2 * (x * y + w * z);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - w * x);
    r.at(2, 0) = 2 * (x * z - w * y);
    r.at(2, 1) = 2 * (y * z + w * x);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

// Points are column vectors, so a * b applies b first, then a. The sum goes into a separate
// matrix, which keeps m = m * r correct.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
            out.at(row, column) = sum;
        }
    return out;
}

// The bottom row is ignored and nothing is divided by w, so the matrix must be affine. in and out
// must be different arrays, because out[0] is written before the later rows read in[0].
void TransformPoint(const Matrix4& m, const double in[3], double out[3]) {
    for (int row = 0; row < 3; ++row)
        out[row] = m.at(row, 0) * in[0] + m.at(row, 1) * in[1] + m.at(row, 2) * in[2] + m.at(row, 3);
}

void TransformDirection(const Matrix4& m, const double in[3], double out[3]) {
    for (int row = 0; row < 3; ++row)
        out[row] = m.at(row, 0) * in[0] + m.at(row, 1) * in[1] + m.at(row, 2) * in[2];
}

bool Invert(const Matrix4& source, Matrix4& out) {
    // Gauss-Jordan with partial pivoting on [source | identity].
    double a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            a[row][column] = source.at(row, column);
            a[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
        // Written as a negated comparison so that a NaN pivot, which compares false, is refused as
        // well as a zero one.
        if (!(std::fabs(a[pivot][column]) > 1e-300)) return false;
        if (pivot != column)
            for (int k = 0; k < 8; ++k) std::swap(a[pivot][k], a[column][k]);
        // Taken before the loop, which changes a[column][column] itself to 1.
        const double scale = 1.0 / a[column][column];
        for (int k = 0; k < 8; ++k) a[column][k] *= scale;
        for (int row = 0; row < 4; ++row) {
            // The pivot row must be skipped, or it would be subtracted from itself and become
            // zero.
            if (row == column || a[row][column] == 0.0) continue;
            const double factor = a[row][column];
            for (int k = 0; k < 8; ++k) a[row][k] -= factor * a[column][k];
        }
    }
    // The left half is now the identity and the right half the inverse. Writing out only here lets
    // it be the same matrix as source.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) out.at(row, column) = a[row][column + 4];
    return true;
}

// q and -q are the same rotation, and the branch taken fixes the sign, so neighbouring animation
// frames can come out with opposite signs.
void DecomposeRigid(const Matrix4& m, double translation[3], double q[4]) {
    for (int a = 0; a < 3; ++a) translation[a] = m.at(a, 3);
    // The largest of the four squared terms decides which one is divided by,
    // so that no division loses precision.
    const double trace = m.at(0, 0) + m.at(1, 1) + m.at(2, 2);
    // For a rotation the trace is 4w² - 1, so s is 4w. A quarter turn about z has trace 1, s =
    // 2.828, and z and w both 0.707.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q[3] = 0.25 * s;
        q[0] = (m.at(2, 1) - m.at(1, 2)) / s;
        q[1] = (m.at(0, 2) - m.at(2, 0)) / s;
        q[2] = (m.at(1, 0) - m.at(0, 1)) / s;
    } else if (m.at(0, 0) > m.at(1, 1) && m.at(0, 0) > m.at(2, 2)) {
        // Here s is 4x. A half turn about x has the diagonal 1, -1, -1, so s = 4 and q = (1, 0, 0,
        // 0), where dividing by w would fail.
        const double s = std::sqrt(1.0 + m.at(0, 0) - m.at(1, 1) - m.at(2, 2)) * 2.0;
        q[3] = (m.at(2, 1) - m.at(1, 2)) / s;
        q[0] = 0.25 * s;
        q[1] = (m.at(0, 1) + m.at(1, 0)) / s;
        q[2] = (m.at(0, 2) + m.at(2, 0)) / s;
    } else if (m.at(1, 1) > m.at(2, 2)) {
        const double s = std::sqrt(1.0 + m.at(1, 1) - m.at(0, 0) - m.at(2, 2)) * 2.0;
        q[3] = (m.at(0, 2) - m.at(2, 0)) / s;
        q[0] = (m.at(0, 1) + m.at(1, 0)) / s;
        q[1] = 0.25 * s;
        q[2] = (m.at(1, 2) + m.at(2, 1)) / s;
    } else {
        const double s = std::sqrt(1.0 + m.at(2, 2) - m.at(0, 0) - m.at(1, 1)) * 2.0;
        q[3] = (m.at(1, 0) - m.at(0, 1)) / s;
        q[0] = (m.at(0, 2) + m.at(2, 0)) / s;
        q[1] = (m.at(1, 2) + m.at(2, 1)) / s;
        q[2] = 0.25 * s;
    }
    // Removes rounding error only; a scale left in the matrix would already have distorted the
    // terms above.
    const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int a = 0; a < 4; ++a) q[a] /= length;
}
