// The declination and the horizontal intensity in double precision, written for the tests
// apart from the program's model: WGS 84 geodetic to geocentric coordinates, Schmidt
// semi-normalised associated Legendre functions and their derivatives from their textbook
// recurrences, the gradient of the potential, and a rotation to the geodetic vertical.
#ifndef DECLIMAP_TESTS_UI_REFERENCE_FIELD_H
#define DECLIMAP_TESTS_UI_REFERENCE_FIELD_H

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cmath>

class ReferenceField {
public:
    static constexpr int kMaxDegree = 12;

    // Reads a coefficient file: "epoch name", then "n m g h g-rate h-rate" records up to a
    // line of nines. False if the file cannot be read.
    bool load(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&file);
        epoch_ = in.readLine().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toDouble();
        while (!in.atEnd()) {
            const QStringList f = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (f.size() < 6 || f[0].startsWith(QLatin1String("9999")))
                break;
            const int n = f[0].toInt(), m = f[1].toInt();
            if (n < 1 || n > kMaxDegree || m < 0 || m > n)
                return false;
            g_[n][m] = f[2].toDouble();
            h_[n][m] = f[3].toDouble();
            gRate_[n][m] = f[4].toDouble();
            hRate_[n][m] = f[5].toDouble();
        }
        return epoch_ > 0;
    }

    struct Field {
        double declination_deg;   // east positive
        double horizontal_nT;     // H
    };

    // latitude geodetic, degrees north; longitude degrees east; altitude km; decimal year.
    Field at(double latitude_deg, double longitude_deg, double altitude_km, double year) const {
        const double pi = std::acos(-1.0);
        const double radian = pi / 180.0;
        const double a = 6378.137, flattening = 1.0 / 298.257223563;
        const double e2 = flattening * (2.0 - flattening);
        const double reference_radius = 6371.2;

        const double phi = latitude_deg * radian;
        const double lambda = longitude_deg * radian;
        const double nu = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
        const double rho = (nu + altitude_km) * std::cos(phi);
        const double z = (nu * (1.0 - e2) + altitude_km) * std::sin(phi);
        const double r = std::hypot(rho, z);
        const double phi_c = std::atan2(z, rho);
        const double theta = pi / 2.0 - phi_c;  // geocentric colatitude
        const double c = std::cos(theta), s = std::sin(theta);

        // Schmidt semi-normalised P(n, m)(cos theta) and dP/dtheta.
        double p[kMaxDegree + 1][kMaxDegree + 1] = {};
        double dp[kMaxDegree + 1][kMaxDegree + 1] = {};
        p[0][0] = 1.0;
        p[1][1] = s;
        dp[1][1] = c;
        for (int n = 2; n <= kMaxDegree; ++n) {
            const double k = std::sqrt((2.0 * n - 1.0) / (2.0 * n));
            p[n][n] = k * s * p[n - 1][n - 1];
            dp[n][n] = k * (s * dp[n - 1][n - 1] + c * p[n - 1][n - 1]);
        }
        for (int m = 0; m <= kMaxDegree; ++m) {
            for (int n = std::max(m + 1, 1); n <= kMaxDegree; ++n) {
                const double back2 = n >= m + 2 ? std::sqrt(double((n - 1) * (n - 1) - m * m)) : 0.0;
                const double p2 = n >= m + 2 ? p[n - 2][m] : 0.0;
                const double dp2 = n >= m + 2 ? dp[n - 2][m] : 0.0;
                const double norm = std::sqrt(double(n * n - m * m));
                p[n][m] = ((2.0 * n - 1.0) * c * p[n - 1][m] - back2 * p2) / norm;
                dp[n][m] = ((2.0 * n - 1.0) * (c * dp[n - 1][m] - s * p[n - 1][m]) - back2 * dp2) / norm;
            }
        }

        // X = (1/r) dV/dtheta, Y = -(1 / (r sin theta)) dV/dlambda, Z = dV/dr.
        const double dt = year - epoch_;
        double north = 0, east = 0, down = 0;
        for (int n = 1; n <= kMaxDegree; ++n) {
            const double radial = std::pow(reference_radius / r, n + 2);
            for (int m = 0; m <= n; ++m) {
                const double g = g_[n][m] + dt * gRate_[n][m];
                const double h = h_[n][m] + dt * hRate_[n][m];
                const double cm = std::cos(m * lambda), sm = std::sin(m * lambda);
                north += radial * (g * cm + h * sm) * dp[n][m];
                east += radial * m * (g * sm - h * cm) * p[n][m] / s;
                down -= radial * (n + 1) * (g * cm + h * sm) * p[n][m];
            }
        }
        const double psi = phi - phi_c;
        const double geodetic_north = north * std::cos(psi) + down * std::sin(psi);
        return {std::atan2(east, geodetic_north) / radian, std::hypot(geodetic_north, east)};
    }

    // Central difference of the declination over year - 0.5 .. year + 0.5, degrees a year,
    // the shorter way round.
    double declinationChangePerYear(double latitude_deg, double longitude_deg, double altitude_km,
                                    double year) const {
        double change = at(latitude_deg, longitude_deg, altitude_km, year + 0.5).declination_deg -
                        at(latitude_deg, longitude_deg, altitude_km, year - 0.5).declination_deg;
        if (change > 180.0)
            change -= 360.0;
        if (change < -180.0)
            change += 360.0;
        return change;
    }

private:
    double epoch_ = 0;
    double g_[kMaxDegree + 1][kMaxDegree + 1] = {};
    double h_[kMaxDegree + 1][kMaxDegree + 1] = {};
    double gRate_[kMaxDegree + 1][kMaxDegree + 1] = {};
    double hRate_[kMaxDegree + 1][kMaxDegree + 1] = {};
};

#endif
