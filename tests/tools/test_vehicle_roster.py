"""The roster's price rule: vehicle 1 free, 2 to 6 sold for coins, any later one free and never locked."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

import vehicle_roster  # noqa: E402


def with_prices(*prices):
    base = vehicle_roster.ROSTER[0]
    return [base._replace(name="V%d" % (i + 1), price=p) for i, p in enumerate(prices)]


class PriceRule(unittest.TestCase):
    def test_the_committed_roster_keeps_the_rule(self):
        vehicle_roster.check()

    def test_rosters_that_break_it_are_refused_naming_the_vehicle(self):
        cases = [
            ("first vehicle priced", (100, 500), "vehicle 1 (V1)"),
            ("flagged vehicle free", (0, 500, 0), "vehicle 3 (V3)"),
            ("seventh vehicle priced", (0, 500, 700, 900, 1100, 1300, 1500), "vehicle 7 (V7)"),
            ("empty garage", (), "at least one vehicle"),
        ]
        for what, prices, named in cases:
            with self.subTest(what):
                with self.assertRaises(ValueError) as raised:
                    vehicle_roster.check(with_prices(*prices))
                self.assertIn(named, str(raised.exception))

    def test_a_free_seventh_vehicle_is_accepted(self):
        vehicle_roster.check(with_prices(0, 500, 700, 900, 1100, 1300, 0))


if __name__ == "__main__":
    unittest.main()
