// Matrix4: a 4x4 transform in double precision, stored column by column as
// GL and glTF store it, with the few operations the figure's placement needs.
#pragma once

struct Matrix4 {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    double& at(int row, int column) { return m[column * 4 + row]; }
    double at(int row, int column) const { return m[column * 4 + row]; }

    static Matrix4 Translation(double x, double y, double z);
    static Matrix4 Scaling(double x, double y, double z);
    // As glRotatef: degrees about an axis (normalised here).
    static Matrix4 Rotation(double degrees, double x, double y, double z);
    // Rotation about the origin by a unit quaternion.
    static Matrix4 FromQuaternion(const double q[4]);
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);
// The point (w = 1) and the direction (w = 0) through the matrix.
void TransformPoint(const Matrix4& m, const double in[3], double out[3]);
void TransformDirection(const Matrix4& m, const double in[3], double out[3]);
// False (out untouched) for a matrix that has no inverse.
bool Invert(const Matrix4& m, Matrix4& out);
// A rigid matrix (rotation and translation) as translation and unit
// quaternion (x, y, z, w).
void DecomposeRigid(const Matrix4& m, double translation[3], double rotation[4]);
