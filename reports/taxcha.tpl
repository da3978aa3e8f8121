{\left\norm\tabs\lmar,0\rmar,620\title,TAX LIABILITIES\heading}

The income tax payable without and with the investment, added up over the years.
{\lmar,0\left\chart,tax,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Taxable income	<G01082>	<G02082>	<G03082>	<G05082>	<G10082>	<G20082>
Tax without	<G01092>	<G02092>	<G03092>	<G05092>	<G10092>	<G20092>
Tax with	<G01112>	<G02112>	<G03112>	<G05112>	<G10112>	<G20112>
Total without	<G01102>	<G02102>	<G03102>	<G05102>	<G10102>	<G20102>
Total with	<G01122>	<G02122>	<G03122>	<G05122>	<G10122>	<G20122>
{\bold}Tax saved	<G01152>	<G02152>	<G03152>	<G05152>	<G10152>	<G20152>{\norm}
{\line}
{\tabs}
%include disclaimer.inc
