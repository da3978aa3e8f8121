{\left\norm\tabs\lmar,0\rmar,620\title,CAPITAL GAINS TAX\heading}
{\client}

{\property}

These figures show the federal tax on the gain if the property is sold at the end of year <U296>.
{\skip,1\tabs\tabr,450}
Sales price	<U304>
Selling expenses	<U344>
Adjusted basis	<U314>
Depreciation claimed on the building	<U324>
Depreciated value of the <B00>	<U334>
{\line}
{\bold}Gain on sale	<U374>{\norm}
Taxable gain	<U384>
{\bold}Tax on the gain	<U394>{\norm}
Equity after the sale and the tax	<U404>
{\line\tabs}
%include disclaimer.inc
